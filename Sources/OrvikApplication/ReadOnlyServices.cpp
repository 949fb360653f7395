#include "OrvikApplication/ReadOnlyServices.h"
