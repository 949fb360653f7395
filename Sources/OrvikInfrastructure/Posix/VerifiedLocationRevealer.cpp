#include "OrvikInfrastructure/Posix/VerifiedLocationRevealer.h"

#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"

namespace orvik
{

VerifiedLocationRevealer::VerifiedLocationRevealer(std::string_view home, ShowInFileManager showInFileManager)
    : m_homePath(home)
    , m_show(std::move(showInFileManager))
{
}

RevealOutcome VerifiedLocationRevealer::reveal(const ObservedLocation &location) const
{
    // The descriptor stays open until the request has been made, so the checked item cannot be
    // removed and its inode given to another in between.
    const std::optional<posix::UniqueFd> verified = ObservedFileAccess::verifiedDescriptor(location);
    if (!verified) {
        return RevealOutcome::changed;
    }
    if (!m_show) {
        return RevealOutcome::noFileManager;
    }
    try {
        const RevealOutcome outcome = m_show(location.path.str());
        return outcome == RevealOutcome::changed ? RevealOutcome::noFileManager : outcome;
    } catch (...) {
        return RevealOutcome::noFileManager;
    }
}

} // namespace orvik
