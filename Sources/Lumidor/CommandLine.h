#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "OrvikApplication/ExplainStorageUseCase.h"
#include "OrvikApplication/HistoryStore.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"

namespace lumidor
{

// Exit statuses of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

// What the commands need from the composition root.
struct CommandLineServices {
    const orvik::ScanStorageUseCase &scan;
    const orvik::ExplainStorageUseCase &explain;
    orvik::ScanRequest defaultRequest;
    // Observes one existing path without following it (kind from lstat) as an entry below
    // `rootPath`; absent with errno set when the path cannot be examined.
    std::function<std::optional<orvik::StorageObservation>(const std::string &path, const std::string &rootPath)>
        inspect;
    // The user's home folder (paths below it are shown with "~").
    std::string homePath;
    // The profile the run explains (already applied to the use cases and the default request).
    orvik::Profile profile;
    // The folder relative paths are resolved against.
    std::string workingDirectory;
    // Stops a running check (the interrupt key).
    orvik::StopToken stop;
    // Whether the error stream is a terminal (live progress is drawn only there).
    bool errorIsTerminal = false;
    // The text report (without --all) counts items measured below this many bytes in "and N
    // more" only; 0 lists them like any other.
    std::int64_t smallItemBytes = 0;
    // The history of checks (`report` keeps each check there unless told not to); none when absent.
    orvik::HistoryStore *history = nullptr;
};

// Puts the services together for the profile the run explains; called at most once, and only
// when a command is going to run: help, the version and usage errors build nothing.
using ComposeServices = std::function<CommandLineServices(orvik::Profile profile)>;

// Runs `lumidor <arguments>` (arguments without the program name) and returns the exit status.
// `profileVariable` is the value of LUMIDOR_PROFILE (null when unset); a command reads it when its
// arguments give no --profile (ProfileSetting). Results go to `out`, progress, messages and usage
// to `err`; every text written there shows names as TerminalText does.
int runCommandLine(const std::vector<std::string> &arguments,
    const char *profileVariable,
    const ComposeServices &compose,
    std::ostream &out,
    std::ostream &err);

// The usage text.
std::string usageText();

} // namespace lumidor
