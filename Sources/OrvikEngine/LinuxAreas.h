#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/AreaClassifying.h"
#include "OrvikEngine/ReviewPlanner.h"

namespace orvik
{

// The generic area classifiers of the Linux profile, for entries no catalogue rule accepts. In
// each area the folder directly inside it is the item, named after that folder:
//   ~/.cache/<app>        a cache the app rebuilds      cachesAndLogs    rebuildable
//   ~/.local/share/<app>  the app's data                applicationData  review
//   ~/.config/<app>       the app's settings            applicationData  review
//   /var/log/<service>    the service's logs            cachesAndLogs    review
//   /var/cache/<tool>     the tool's cache              cachesAndLogs    rebuildable
//   /var/lib/<service>    the service's data            systemManaged    expected
// The /var areas lie below the system root. A file (or link) directly in an area is an item of
// its own, shown by its own name and owned by no one the name could tell; in /var/log, a text log
// and its rotated copies ("syslog", "syslog.1", "syslog.2.gz", "messages-20240105") are one item
// named after the log, and the records of logins (wtmp, btmp, lastlog, faillog, with their
// rotated copies) are named for what they are. Neither an area folder nor the home folder is an
// item. The home folder's areas are tried first: a service's home can lie in /var/lib.
//
// The rule id is the area's prefix (RuleIds::kLinuxGeneric...) followed by the lower-cased name of
// the item (a log's own name for its rotated copies); the evidence is the item's home abbreviation (its path below the
// system root for the /var areas); the folder to review is the item itself. Each area carries its own review guidance,
// whose summary is the item's explanation; only the login records give a command.
//
// The texts of each area are prepared once per process. Results are kept in the calling thread's
// ClassificationCache under `owner`, tagged by area and by whether the item is a file. Immutable
// after construction; safe to use from any thread.
class LinuxAreas final : public AreaClassifying
{
public:
    // `homePath` and `systemRoot` are normalised; without a home folder only the system areas
    // apply.
    LinuxAreas(std::uint64_t owner, std::string_view homePath, std::string_view systemRoot);

    [[nodiscard]] const Classification *classify(std::string_view path, StorageEntryKind kind) const override;

    // The name shown for a folder named `name`, made from the name alone (`lowercasedName` is not
    // needed): a common system folder gets its program's proper name (LinuxProperNames); else
    // leading and trailing dots are dropped, and a last dotted piece that only tells the kind of
    // file ("exe", "state", "d"...) is dropped too; a reverse-DNS id ("org.gnome.Maps": three or
    // more "."-separated pieces, the first a common top-level domain) gives its last piece, joined
    // to the one before it when the last piece is a generic word ("com.example.Client" gives
    // "Example Client"); "-", "_" and spaces separate words, except a "-" or "_" between two digits
    // ("x86_64", "2024-01-05"); a word of letters followed by a dotted version is split before the
    // version ("python3.11" gives "Python 3.11"); a word that begins with a lower-case letter and
    // has no capital gets a capital first letter, except small joining words inside a name ("of",
    // "and"...) and words that keep a "-" or "_". Names with letters outside ASCII keep their
    // letter case. A name left with nothing readable is shown as it is.
    [[nodiscard]] Text friendlyName(std::string_view name, std::string_view lowercasedName) const override;

private:
    enum class AreaKind : std::uint8_t { cache, share, config, log, varCache, varLib };
    struct Area {
        AreaKind kind;
        std::string base; // the area folder, normalised
        std::string evidenceBase; // its home abbreviation (the /var areas: itself)
    };

    [[nodiscard]] const Classification *classifyIn(
        std::size_t first, std::size_t last, std::string_view path, StorageEntryKind kind) const;
    // `key`: the name the item is known by in its area (a log's own name for its rotated copies).
    [[nodiscard]] Classification build(
        const Area &area, std::string_view path, std::string_view item, std::string_view key, bool file) const;

    std::uint64_t m_owner;
    // Every home area begins with the home folder followed by "/.", every system area with the
    // system root's "/var/": a path that begins with neither is in no area.
    std::string m_homeAreasStart;
    std::string m_systemAreasStart;
    std::vector<Area> m_areas; // the home folder's areas, then the system's
    std::size_t m_homeAreaCount = 0;
    // The review of a file directly in an area, by area kind, then of a current and of a rotated
    // text log: prepared once, so that all such files share one guidance.
    std::vector<PreparedReview> m_fileReviews;
};

} // namespace orvik
