#pragma once

#include <cstdint>

// How many files this process may have open at once (RLIMIT_NOFILE).
namespace orvik::OpenFilesLimit
{

struct Change {
    std::uint64_t before = 0; // the soft limit found
    std::uint64_t after = 0; // the soft limit in force on return
    int error = 0; // why the limit could not be read or raised; 0 when it was (or already was) raised
};

// Raises the soft limit on open files to the hard limit, so that the scanner's walkers may keep
// more folders open (the soft limit is 256 by default on macOS, 1024 on most Linux systems).
// Where the system defines OPEN_MAX, the soft limit is capped there: macOS refuses a larger one.
// Never lowers the limit. On an error the limit stays as it was. Affects the whole process; call
// it at start-up, before threads that open files are running.
Change raiseToHardLimit() noexcept;

} // namespace orvik::OpenFilesLimit
