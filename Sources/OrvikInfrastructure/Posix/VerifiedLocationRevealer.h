#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "OrvikApplication/ReadOnlyServices.h"

namespace orvik
{

// Shows a measured location selected in the file manager, but only after checking that its path
// still leads, without any symbolic link, to the very folder or regular file that was measured
// (same device and inode). The item is opened read-only, only for that check, and is held open
// while the file manager is asked.
//
// Asking the file manager is the platform's business and is handed in as a function: it gets the
// verified absolute path (as measured, never through a shell) and answers shown,
// openedParentFolder or noFileManager. Without one nothing is ever shown.
class VerifiedLocationRevealer final : public LocationRevealing
{
public:
    using ShowInFileManager = std::function<RevealOutcome(const std::string &path)>;

    VerifiedLocationRevealer(std::string_view home, ShowInFileManager showInFileManager);

    // `changed` when the check failed (the location is gone, was replaced, is or lies behind a
    // link, is neither a folder nor a regular file, or its path is not absolute and free of "."
    // and ".."); otherwise what the file manager call answered, and `noFileManager` when there is
    // none, it throws, or it claims the item changed (only the check can tell that). Whether the
    // file manager then really shows the item is not observed. Never throws.
    [[nodiscard]] RevealOutcome reveal(const ObservedLocation &location) const override;

    [[nodiscard]] const std::string &homePath() const noexcept { return m_homePath; }

private:
    std::string m_homePath;
    ShowInFileManager m_show;
};

} // namespace orvik
