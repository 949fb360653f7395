#include "OrvikInfrastructure/Posix/ProcessPreparation.h"

#include "OrvikInfrastructure/Posix/DatalessFiles.h"
#include "OrvikInfrastructure/Posix/OpenFilesLimit.h"

namespace orvik
{

void prepareProcessForChecks() noexcept
{
    (void)OpenFilesLimit::raiseToHardLimit();
    (void)DatalessFiles::leaveInTheCloud();
}

} // namespace orvik
