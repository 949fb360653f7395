#pragma once

// Files whose contents are kept by a cloud provider and only a placeholder is on the disk
// ("dataless" files, macOS): touching one may start a download.
namespace orvik::DatalessFiles
{

// Asks the system not to download (materialise) a dataless file when this process touches it, so
// that a check measures what is on the disk and never starts a download. Applies to the whole
// process, its threads and the processes it starts. Returns 0, or the error of a refused request.
// Where the system has no dataless files it does nothing and returns 0.
// Posix/DatalessFiles.cpp (nothing to do) or macOS/DatalessFiles.cpp, chosen in CMakeLists.txt.
int leaveInTheCloud() noexcept;

} // namespace orvik::DatalessFiles
