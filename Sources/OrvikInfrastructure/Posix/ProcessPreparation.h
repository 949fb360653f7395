#pragma once

namespace orvik
{

// What both programs do first, before any thread is started: raise the open-files limit
// (OpenFilesLimit.h) and keep cloud-backed files where they are (DatalessFiles.h). Either may be
// refused by the system; a check then still runs, within the limits it finds.
void prepareProcessForChecks() noexcept;

} // namespace orvik
