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
// verified absolute path (as measured, never through a shell) and answers whether the request
// could be made. Without one nothing is ever shown.
class VerifiedLocationRevealer final : public LocationRevealing
{
public:
    using ShowInFileManager = std::function<bool(const std::string &path)>;

    VerifiedLocationRevealer(std::string_view home, ShowInFileManager showInFileManager);

    // True when the location passed the check and the file manager was asked to show it; false
    // when the check failed (the location is gone, was replaced, is or lies behind a link, is
    // neither a folder nor a regular file, or its path is not absolute and free of "." and ".."),
    // or when there is no file manager to ask. Whether it then really shows the item is not
    // observed. Never throws.
    [[nodiscard]] bool reveal(const ObservedLocation &location) const override;

    [[nodiscard]] const std::string &homePath() const noexcept { return m_homePath; }

private:
    std::string m_homePath;
    ShowInFileManager m_show;
};

} // namespace orvik
