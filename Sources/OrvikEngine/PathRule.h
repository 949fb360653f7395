#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/StorageCategory.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/ItemNaming.h"

namespace orvik
{

// How a rule recognises its location: a folder below the home folder, an absolute folder, or a
// kind of file. Prefixes match at component boundaries only and accept the folder itself as well
// as everything inside it; comparisons are exact (case-sensitive) text comparisons.
class RuleMatcher
{
public:
    enum class Kind { homePrefix, absolutePrefix, fileExtensions };

    // A path relative to the home folder, such as "Library/Caches/Homebrew"; leading and
    // trailing "/" are ignored.
    static RuleMatcher homePrefix(std::string_view relativePath);
    // An absolute path such as "/private/var/vm"; it is normalised lexically.
    static RuleMatcher absolutePrefix(std::string_view absolutePath);
    // File-name extensions in lower case, without the dot, such as "dmg".
    static RuleMatcher fileExtensions(std::initializer_list<std::string_view> extensions);

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // homePrefix: the relative path without leading and trailing "/"; absolutePrefix: the
    // normalised absolute path; fileExtensions: empty.
    [[nodiscard]] const std::string &prefix() const noexcept { return m_prefix; }
    // fileExtensions: the extensions as given, in order; empty for the prefix kinds.
    [[nodiscard]] const std::vector<std::string> &extensions() const noexcept { return m_extensions; }

    // Whether the matcher accepts `path` (already normalised with LexicalPath::normalize), and
    // what it matched: for the prefix kinds the full matched prefix path (a view into `path`);
    // for fileExtensions "." followed by the lower-cased extension (a view into this matcher).
    // `homePath` is the normalised home folder; an empty home folder has nothing below it, so a
    // homePrefix matcher accepts nothing then. Only files and packages have an extension here;
    // a last component whose only "." is its first character (".zip") has none.
    [[nodiscard]] std::optional<std::string_view> match(
        std::string_view path, std::string_view homePath, StorageEntryKind kind) const;

    friend bool operator==(const RuleMatcher &, const RuleMatcher &) = default;

private:
    RuleMatcher(Kind kind, std::string prefixText, std::vector<std::string> extensionList);

    Kind m_kind = Kind::homePrefix;
    std::string m_prefix;
    std::vector<std::string> m_extensions;
    std::vector<std::string> m_dottedExtensions; // ".dmg": what a match returns
};

// The lower-cased extension of the last component of a normalised path: the text after its last
// ".", or absent when it has no "." or only one, in first place (a hidden file's name).
std::optional<std::string> lowercasedExtension(std::string_view path);

// A rule's own review: the guidance every item it accepts is given, and how its items are told
// apart. A rule without one is reviewed as the review planner decides by its id and category.
struct RuleReviewText {
    ReviewGuidance guidance; // an empty summary reads as the rule's explanation
    ItemNaming naming = ItemNaming::none;
    // With folder naming: the owning tool's command for one item, to which the item's folder name
    // is added as its last word ("rustup toolchain uninstall"); empty: none.
    Text itemCommand;

    friend bool operator==(const RuleReviewText &, const RuleReviewText &) = default;
};

// One catalogue entry: a well-known storage location (or one kind of file) and everything the
// user is told about it.
struct PathRule {
    Text id; // lower-case words joined by "." and "-"; becomes the classification's ruleID
    RuleMatcher matcher = RuleMatcher::homePrefix("");
    StorageCategory category = StorageCategory::unclassified;
    Text displayName;
    std::optional<Text> owner;
    Text explanation;
    Text whyLarge;
    std::optional<Text> nextStep;
    RiskLevel risk = RiskLevel::unknown;
    Confidence confidence = Confidence::low;
    std::shared_ptr<const RuleReviewText> review; // null: the planner decides

    friend bool operator==(const PathRule &, const PathRule &) = default;
};

} // namespace orvik
