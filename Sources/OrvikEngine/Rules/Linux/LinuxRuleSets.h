#pragma once

#include <vector>

#include "OrvikEngine/PathRule.h"

// The rule sets of the Linux catalogue, each a constant list built once on first use (thread-safe)
// and shared for the life of the process; within a set the rules stand in the order in which they
// must be tried. LinuxRules::all() concatenates the sets.
//
// Categories: the kernel, boot files, logs, crash reports, swap, snapshots and kept temporary
// files keep the system itself running and are "systemManaged"; what a package manager downloaded
// or installed as a whole bundle (APT's downloaded packages, Flatpak and snap installations) is
// "packagesAndArchives", because it can be fetched again and is managed as packages rather than as
// files; toolchains, package caches, containers and model downloads are "developerTools"; what
// apps keep for the user (app data, games, the Trash) is "applicationData".
namespace orvik
{

namespace LinuxSystemRules
{
const std::vector<PathRule> &all();
}
namespace LinuxVirtualMachineRules
{
const std::vector<PathRule> &all();
}
namespace LinuxVersionManagerRules
{
const std::vector<PathRule> &all();
}
namespace LinuxDeveloperRules
{
const std::vector<PathRule> &all();
}
namespace LinuxAppRules
{
const std::vector<PathRule> &all();
}

} // namespace orvik
