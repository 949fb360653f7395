#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

#include <expat.h>

// The XML form, read with a streaming parser: no tree is built, element nesting is counted and
// cut off at a fixed depth, and only the character data of the top-level dictionary's keys and of
// wanted text values is kept. A document type declaration is accepted only without an internal
// subset (the usual one-line declaration of property lists), so no entity can ever be declared;
// external entities are never loaded.

namespace orvik::PropertyListReader::detail
{

namespace
{

constexpr int kMaximumDepth = 64;

enum class Element {
    plist,
    dict,
    array,
    key,
    string,
    scalar, // integer, real, date, data, true, false: values without children
};

std::optional<Element> elementNamed(const XML_Char *name)
{
    struct Named {
        const char *name;
        Element element;
    };
    static constexpr std::array kNames{
        Named{"plist", Element::plist},
        Named{"dict", Element::dict},
        Named{"array", Element::array},
        Named{"key", Element::key},
        Named{"string", Element::string},
        Named{"integer", Element::scalar},
        Named{"real", Element::scalar},
        Named{"date", Element::scalar},
        Named{"data", Element::scalar},
        Named{"true", Element::scalar},
        Named{"false", Element::scalar},
    };
    for (const Named &named : kNames) {
        if (std::strcmp(name, named.name) == 0) {
            return named.element;
        }
    }
    return std::nullopt;
}

bool hasChildren(Element element) noexcept
{
    return element == Element::plist || element == Element::dict || element == Element::array;
}

class Reader
{
public:
    Reader(XML_Parser parser, std::span<const std::string_view> keys)
        : m_parser(parser)
        , m_keys(keys)
        , m_seen(keys.size(), false)
    {
        for (const std::string_view key : keys) {
            m_longestWanted = std::max(m_longestWanted, key.size());
        }
    }

    [[nodiscard]] bool failed() const noexcept { return m_failed; }
    // The top object was a dictionary and it was closed with every key given a value.
    [[nodiscard]] bool complete() const noexcept { return m_topDictionaryClosed; }
    TextValues takeValues() { return std::move(m_values); }

    void start(const XML_Char *name)
    {
        if (m_failed) {
            return;
        }
        const std::optional<Element> element = elementNamed(name);
        if (!element || m_depth >= kMaximumDepth) {
            fail();
            return;
        }
        const int level = m_depth;
        if (level > 0 && !hasChildren(m_stack[static_cast<std::size_t>(level - 1)])) {
            fail();
            return;
        }
        const bool insideDictionary = level > 0 && m_stack[static_cast<std::size_t>(level - 1)] == Element::dict;
        if ((*element == Element::plist && level != 0) || (*element == Element::key && !insideDictionary)) {
            fail();
            return;
        }
        // The top object is the root element itself, or the one element inside <plist>.
        const bool isTopObject = level == 0 ? *element != Element::plist : level == 1 && m_stack[0] == Element::plist;
        if (isTopObject) {
            if (m_topSeen || *element != Element::dict) {
                fail();
                return;
            }
            m_topSeen = true;
            m_topLevel = level;
        }
        if (m_topLevel >= 0 && level == m_topLevel + 1) {
            startEntryPart(*element);
        }
        m_stack[static_cast<std::size_t>(level)] = *element;
        ++m_depth;
    }

    void end()
    {
        if (m_failed) {
            return;
        }
        --m_depth;
        const int level = m_depth;
        if (m_topLevel >= 0 && level == m_topLevel + 1) {
            endEntryPart();
        } else if (level == m_topLevel) {
            // A key without a value leaves the dictionary unfinished.
            if (!m_expectingKey) {
                fail();
                return;
            }
            m_topDictionaryClosed = true;
        }
    }

    void characters(const XML_Char *text, int length)
    {
        if (m_failed || m_collect == Collect::nothing || length <= 0) {
            return;
        }
        const auto size = static_cast<std::size_t>(length);
        if (m_collect == Collect::key) {
            // Only as much of a key is kept as could still match a wanted key.
            if (m_text.size() + size > m_longestWanted) {
                m_keyTooLong = true;
                return;
            }
        }
        m_text.append(text, size);
    }

    void fail()
    {
        if (!m_failed) {
            m_failed = true;
            XML_StopParser(m_parser, XML_FALSE);
        }
    }

private:
    enum class Collect {
        nothing,
        key,
        value,
    };

    // A child element of the top-level dictionary: a key, or the value of the key before it.
    void startEntryPart(Element element)
    {
        if (element == Element::key) {
            if (!m_expectingKey) {
                fail();
                return;
            }
            m_collect = Collect::key;
            m_keyTooLong = false;
            m_text.clear();
            return;
        }
        if (m_expectingKey) {
            fail();
            return;
        }
        m_collect = element == Element::string && m_wantedIndex >= 0 ? Collect::value : Collect::nothing;
        m_text.clear();
    }

    void endEntryPart()
    {
        if (m_expectingKey) {
            m_wantedIndex = -1;
            if (!m_keyTooLong) {
                const auto wanted = std::find(m_keys.begin(), m_keys.end(), m_text);
                if (wanted != m_keys.end()) {
                    const auto index = static_cast<std::size_t>(wanted - m_keys.begin());
                    if (m_seen[index]) {
                        fail();
                        return;
                    }
                    m_seen[index] = true;
                    m_wantedIndex = static_cast<int>(index);
                }
            }
            m_expectingKey = false;
        } else {
            if (m_collect == Collect::value) {
                m_values.emplace(std::string(m_keys[static_cast<std::size_t>(m_wantedIndex)]), std::move(m_text));
            }
            m_wantedIndex = -1;
            m_expectingKey = true;
        }
        m_collect = Collect::nothing;
        m_text.clear();
    }

    XML_Parser m_parser;
    std::span<const std::string_view> m_keys;
    std::vector<bool> m_seen;
    std::size_t m_longestWanted = 0;

    std::array<Element, kMaximumDepth> m_stack{};
    int m_depth = 0;
    int m_topLevel = -1;
    bool m_topSeen = false;
    bool m_topDictionaryClosed = false;
    bool m_failed = false;

    bool m_expectingKey = true;
    int m_wantedIndex = -1;
    Collect m_collect = Collect::nothing;
    bool m_keyTooLong = false;
    std::string m_text;
    TextValues m_values;
};

Reader &readerOf(void *userData)
{
    return *static_cast<Reader *>(userData);
}

void XMLCALL onStart(void *userData, const XML_Char *name, const XML_Char **)
{
    readerOf(userData).start(name);
}

void XMLCALL onEnd(void *userData, const XML_Char *)
{
    readerOf(userData).end();
}

void XMLCALL onCharacters(void *userData, const XML_Char *text, int length)
{
    readerOf(userData).characters(text, length);
}

void XMLCALL onDoctype(void *userData, const XML_Char *, const XML_Char *, const XML_Char *, int hasInternalSubset)
{
    if (hasInternalSubset != 0) {
        readerOf(userData).fail();
    }
}

void XMLCALL onEntityDeclaration(void *userData,
    const XML_Char *,
    int,
    const XML_Char *,
    int,
    const XML_Char *,
    const XML_Char *,
    const XML_Char *,
    const XML_Char *)
{
    readerOf(userData).fail();
}

void XMLCALL onSkippedEntity(void *userData, const XML_Char *, int)
{
    readerOf(userData).fail();
}

int XMLCALL onExternalEntity(XML_Parser, const XML_Char *, const XML_Char *, const XML_Char *, const XML_Char *)
{
    return XML_STATUS_ERROR;
}

struct ParserDeleter {
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};

} // namespace

std::optional<TextValues> readXml(std::span<const std::byte> bytes, std::span<const std::string_view> keys)
{
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        return std::nullopt;
    }
    Reader reader(parser.get(), keys);
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), onSkippedEntity);
    XML_SetExternalEntityRefHandler(parser.get(), onExternalEntity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto *data = reinterpret_cast<const char *>(bytes.data());
    const XML_Status status = XML_Parse(parser.get(), data, static_cast<int>(bytes.size()), XML_TRUE);
    if (status != XML_STATUS_OK || reader.failed() || !reader.complete()) {
        return std::nullopt;
    }
    return reader.takeValues();
}

} // namespace orvik::PropertyListReader::detail
