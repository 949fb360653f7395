#include "OrvikInfrastructure/Posix/VerifiedLocationRevealer.h"

#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"

namespace orvik
{

VerifiedLocationRevealer::VerifiedLocationRevealer(std::string_view home, ShowInFileManager showInFileManager)
    : m_homePath(home)
    , m_show(std::move(showInFileManager))
{
}

bool VerifiedLocationRevealer::reveal(const ObservedLocation &location) const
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
