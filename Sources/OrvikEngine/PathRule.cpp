#include "OrvikEngine/PathRule.h"

#include <algorithm>
#include <utility>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"

namespace orvik
{
namespace
{

std::string_view trimSlashes(std::string_view text) noexcept
{
    while (!text.empty() && text.front() == '/') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '/') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

RuleMatcher::RuleMatcher(Kind kind, std::string prefixText, std::vector<std::string> extensionList)
    : m_kind(kind)
    , m_prefix(std::move(prefixText))
    , m_extensions(std::move(extensionList))
{
    m_dottedExtensions.reserve(m_extensions.size());
    for (const auto &extension : m_extensions) {
        std::string dotted;
        dotted.reserve(extension.size() + 1);
        dotted.push_back('.');
        dotted.append(extension);
        m_dottedExtensions.push_back(std::move(dotted));
    }
}

RuleMatcher RuleMatcher::homePrefix(std::string_view relativePath)
{
    return RuleMatcher(Kind::homePrefix, std::string(trimSlashes(relativePath)), {});
}

RuleMatcher RuleMatcher::absolutePrefix(std::string_view absolutePath)
{
    return RuleMatcher(Kind::absolutePrefix, LexicalPath::normalize(absolutePath), {});
}

RuleMatcher RuleMatcher::fileExtensions(std::initializer_list<std::string_view> extensions)
{
    std::vector<std::string> list;
    list.reserve(extensions.size());
    for (const auto extension : extensions) {
        list.emplace_back(extension);
    }
    return RuleMatcher(Kind::fileExtensions, {}, std::move(list));
}

std::optional<std::string_view> RuleMatcher::match(
    std::string_view path, std::string_view homePath, StorageEntryKind kind) const
{
    switch (m_kind) {
    case Kind::homePrefix: {
        // The candidate is homePath + "/" + the relative path; compared piece by piece so that
        // nothing is built.
        if (homePath.empty() || !path.starts_with(homePath)) {
            return std::nullopt;
        }
        const std::string_view rest = path.substr(homePath.size());
        if (rest.empty() || rest.front() != '/' || !LexicalPath::isAtOrBelow(rest.substr(1), m_prefix)) {
            return std::nullopt;
        }
        return path.substr(0, homePath.size() + 1 + m_prefix.size());
    }
    case Kind::absolutePrefix:
        if (!LexicalPath::isAtOrBelow(path, m_prefix)) {
            return std::nullopt;
        }
        return path.substr(0, m_prefix.size());
    case Kind::fileExtensions: {
        if (kind != StorageEntryKind::file && kind != StorageEntryKind::package) {
            return std::nullopt;
        }
        const auto extension = lowercasedExtension(path);
        if (!extension) {
            return std::nullopt;
        }
        const auto found = std::find(m_extensions.begin(), m_extensions.end(), *extension);
        if (found == m_extensions.end()) {
            return std::nullopt;
        }
        return std::string_view(m_dottedExtensions[static_cast<std::size_t>(found - m_extensions.begin())]);
    }
    }
    return std::nullopt;
}

std::optional<std::string> lowercasedExtension(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    return UnicodeText::lowercased(name.substr(dot + 1));
}

} // namespace orvik
