#include "OrvikInfrastructure/Posix/DatalessFiles.h"

#include <cerrno>

#include <sys/resource.h>

// Apple's setiopolicy_np(3) (<sys/resource.h>): int setiopolicy_np(int iotype, int scope, int
// policy), 0 on success, -1 with errno otherwise. The I/O type IOPOL_TYPE_VFS_MATERIALIZE_DATALESS_FILES
// with IOPOL_MATERIALIZE_DATALESS_FILES_OFF turns materialisation off; IOPOL_SCOPE_PROCESS sets it
// for every thread of the process, and new processes inherit it.
namespace orvik::DatalessFiles
{

int leaveInTheCloud() noexcept
{
    if (::setiopolicy_np(
            IOPOL_TYPE_VFS_MATERIALIZE_DATALESS_FILES, IOPOL_SCOPE_PROCESS, IOPOL_MATERIALIZE_DATALESS_FILES_OFF)
        != 0) {
        return errno;
    }
    return 0;
}

} // namespace orvik::DatalessFiles
