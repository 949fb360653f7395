#include "OrvikInfrastructure/Posix/TraversalOpen.h"

#include "OrvikInfrastructure/Posix/PosixCalls.h"

namespace orvik::posix
{

int traversalOpenFlags() noexcept
{
    return kLookupOnlyOpen;
}

} // namespace orvik::posix
