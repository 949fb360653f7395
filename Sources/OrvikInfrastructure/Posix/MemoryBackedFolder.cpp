#include "OrvikInfrastructure/Posix/MemoryBackedFolder.h"

// Systems other than Linux do not say portably which file system is kept in memory.
namespace orvik::posix
{

bool isMemoryBacked(const char * /*path*/) noexcept
{
    return true;
}

} // namespace orvik::posix
