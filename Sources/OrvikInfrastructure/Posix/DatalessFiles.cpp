#include "OrvikInfrastructure/Posix/DatalessFiles.h"

// Systems without dataless files: walking never downloads anything.
namespace orvik::DatalessFiles
{

int leaveInTheCloud() noexcept
{
    return 0;
}

} // namespace orvik::DatalessFiles
