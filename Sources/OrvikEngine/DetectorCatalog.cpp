#include "OrvikEngine/DetectorCatalog.h"

#include <algorithm>
#include <array>

#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik
{

namespace DetectorCatalog
{

const std::vector<PathRule> &rules()
{
    static const std::vector<PathRule> catalogue = [] {
        std::vector<PathRule> all;
        // The developer set comes second and the system set last: the system set's general
        // prefixes (such as "/Library/Audio") must come after the specific ones of other sets.
        for (const auto *set : {&AppleRules::all(),
                 &DeveloperRules::all(),
                 &CreativeRules::all(),
                 &ProductivityRules::all(),
                 &CloudAndOfficeRules::all(),
                 &VirtualMachineRules::all(),
                 &SystemRules::all()}) {
            all.insert(all.end(), set->begin(), set->end());
        }
        return all;
    }();
    return catalogue;
}

std::optional<Match> firstMatchInOrder(
    const std::vector<PathRule> &rules, std::string_view path, std::string_view homePath, StorageEntryKind kind)
{
    for (std::size_t index = 0; index < rules.size(); ++index) {
        if (const auto matched = rules[index].matcher.match(path, homePath, kind)) {
            return Match{index, *matched};
        }
    }
    return std::nullopt;
}

} // namespace DetectorCatalog

namespace
{

constexpr std::uint32_t kHomeRoot = 0;
constexpr std::uint32_t kAbsoluteRoot = 1;

// Calls `visit(component, endOffset)` for every "/"-separated component of `text`; stops early
// when visit returns false.
template<typename Visit>
void forEachComponent(std::string_view text, Visit visit)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start && !visit(text.substr(start, end - start), end)) {
            return;
        }
        start = end + 1;
    }
}

} // namespace

CatalogIndex::CatalogIndex(const std::vector<PathRule> &rules, std::string_view homePath)
    : m_rules(&rules)
    , m_homePath(homePath)
    , m_nodes(2)
{
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto rule = static_cast<std::uint32_t>(i);
        const RuleMatcher &matcher = rules[i].matcher;
        const std::string &prefix = matcher.prefix();
        switch (matcher.kind()) {
        case RuleMatcher::Kind::homePrefix:
            // Normal relative prefixes only; with no home folder nothing is below it.
            if (m_homePath.empty()) {
                break;
            }
            if (!prefix.empty() && LexicalPath::isNormalized(prefix)) {
                insert(kHomeRoot, prefix, rule);
            } else {
                m_unindexed.push_back(rule);
            }
            break;
        case RuleMatcher::Kind::absolutePrefix:
            // Absolute prefixes are stored normalised. A relative one, or "/" (which accepts only
            // "/" itself), is tried one by one.
            if (prefix.size() > 1 && prefix.starts_with('/')) {
                insert(kAbsoluteRoot, std::string_view(prefix).substr(1), rule);
            } else {
                m_unindexed.push_back(rule);
            }
            break;
        case RuleMatcher::Kind::fileExtensions:
            for (const auto &extension : matcher.extensions()) {
                const auto known = std::find_if(m_extensions.begin(), m_extensions.end(), [&](const Extension &entry) {
                    return entry.extension == extension;
                });
                if (known == m_extensions.end()) {
                    m_extensions.push_back(Extension{extension, rule, Text("." + extension)});
                }
            }
            break;
        }
    }
}

void CatalogIndex::insert(std::uint32_t root, std::string_view relativePrefix, std::uint32_t rule)
{
    std::uint32_t node = root;
    forEachComponent(relativePrefix, [&](std::string_view component, std::size_t) {
        auto &children = m_nodes[node].children;
        const auto found = std::find_if(children.begin(), children.end(), [&](const auto &child) {
            return child.first == component;
        });
        if (found != children.end()) {
            node = found->second;
        } else {
            const auto child = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes[node].children.emplace_back(std::string(component), child);
            m_nodes.emplace_back();
            node = child;
        }
        return true;
    });
    // Rules arrive in order, so the first rule to end at a node is its smallest.
    if (m_nodes[node].firstRule == kNone) {
        m_nodes[node].firstRule = rule;
    }
}

void CatalogIndex::walk(std::uint32_t root, std::string_view rest, std::uint32_t &best, std::size_t &bestEnd) const
{
    // `rest` is normalised: components are separated by exactly one "/". A child matches when its
    // name is followed by "/" or the end of the path, so the component's end is never searched.
    std::uint32_t node = root;
    std::size_t position = 0;
    while (position < rest.size()) {
        const std::string_view remaining = rest.substr(position);
        const std::pair<std::string, std::uint32_t> *next = nullptr;
        for (const auto &child : m_nodes[node].children) {
            const std::string &name = child.first;
            if (name.size() <= remaining.size() && name.front() == remaining.front()
                && (name.size() == remaining.size() || remaining[name.size()] == '/')
                && remaining.compare(0, name.size(), name) == 0) {
                next = &child;
                break;
            }
        }
        if (next == nullptr) {
            return;
        }
        node = next->second;
        position += next->first.size();
        if (m_nodes[node].firstRule < best) {
            best = m_nodes[node].firstRule;
            bestEnd = position;
        }
        ++position;
    }
}

std::optional<CatalogIndex::Match> CatalogIndex::firstMatch(std::string_view path, StorageEntryKind kind) const
{
    std::uint32_t best = kNone;
    std::string_view matched;
    const Text *fileType = nullptr;

    // Below the home folder.
    if (!m_homePath.empty() && path.size() > m_homePath.size() + 1 && path.starts_with(m_homePath)
        && path[m_homePath.size()] == '/') {
        std::size_t end = 0;
        const std::size_t base = m_homePath.size() + 1;
        walk(kHomeRoot, path.substr(base), best, end);
        if (best != kNone) {
            matched = path.substr(0, base + end);
        }
    }
    // Below "/".
    if (path.size() > 1 && path.front() == '/') {
        std::uint32_t absoluteBest = best;
        std::size_t end = 0;
        walk(kAbsoluteRoot, path.substr(1), absoluteBest, end);
        if (absoluteBest < best) {
            best = absoluteBest;
            matched = path.substr(0, 1 + end);
        }
    }
    if (!m_extensions.empty() && (kind == StorageEntryKind::file || kind == StorageEntryKind::package)) {
        if (const Extension *entry = findExtension(path); entry != nullptr && entry->firstRule < best) {
            best = entry->firstRule;
            matched = entry->dotted.view();
            fileType = &entry->dotted;
        }
    }
    for (const std::uint32_t rule : m_unindexed) {
        if (rule >= best) {
            break;
        }
        if (const auto result = (*m_rules)[rule].matcher.match(path, m_homePath, kind)) {
            best = rule;
            matched = *result;
            fileType = nullptr;
            break;
        }
    }
    if (best == kNone) {
        return std::nullopt;
    }
    return Match{best, matched, fileType};
}

const CatalogIndex::Extension *CatalogIndex::findExtension(std::string_view path) const
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return nullptr;
    }
    const std::string_view extension = name.substr(dot + 1);
    // Extensions are short ASCII words: lower-case those in place; anything else the full way.
    std::array<char, 16> buffer{};
    std::string fallback;
    std::string_view lowered;
    const bool ascii = std::all_of(extension.begin(), extension.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    });
    if (ascii && extension.size() <= buffer.size()) {
        std::transform(extension.begin(), extension.end(), buffer.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        });
        lowered = std::string_view(buffer.data(), extension.size());
    } else {
        fallback = *lowercasedExtension(path);
        lowered = fallback;
    }
    for (const auto &entry : m_extensions) {
        if (entry.extension == lowered) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace orvik
