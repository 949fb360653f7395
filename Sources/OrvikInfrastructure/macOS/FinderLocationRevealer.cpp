#include "OrvikInfrastructure/macOS/FinderLocationRevealer.h"

#include "OrvikInfrastructure/macOS/ObservedFileAccess.h"

namespace orvik
{

FinderLocationRevealer::FinderLocationRevealer(std::string_view home, ShowInFileManager showInFileManager)
    : m_homePath(home)
    , m_show(std::move(showInFileManager))
{
}

bool FinderLocationRevealer::reveal(const ObservedLocation &location) const
{
    // The descriptor stays open until the request has been made, so the checked item cannot be
    // removed and its inode given to another in between.
    const std::optional<posix::UniqueFd> verified = ObservedFileAccess::verifiedDescriptor(location);
    if (!verified || !m_show) {
        return false;
    }
    try {
        return m_show(location.path);
    } catch (...) {
        return false;
    }
}

} // namespace orvik
