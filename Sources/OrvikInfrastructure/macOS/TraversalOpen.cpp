#include "OrvikInfrastructure/Posix/TraversalOpen.h"

#include <fcntl.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"

// Apple's open(2) (<fcntl.h>): O_SEARCH, defined as O_EXEC | O_DIRECTORY, opens a directory for
// searching only, which needs search (execute) permission and not read permission, like the
// kernel's own lookup. It is known to macOS 13 and later; earlier systems get the portable flags.
namespace orvik::posix
{

int traversalOpenFlags() noexcept
{
#if defined(O_SEARCH)
    if (__builtin_available(macOS 13.0, *)) {
        return O_SEARCH;
    }
#endif
    return kLookupOnlyOpen;
}

} // namespace orvik::posix
