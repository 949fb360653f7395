#include "OrvikInfrastructure/Posix/BlockSharing.h"

// Systems whose block sharing this program cannot read: every file counts as measured.
namespace orvik::BlockSharing
{

Volume volumeOf(int /*folderFd*/) noexcept
{
    return {};
}

bool read(int /*folderFd*/, const char * /*name*/, const FileIdentity & /*identity*/, FileSharing & /*out*/) noexcept
{
    return false;
}

} // namespace orvik::BlockSharing
