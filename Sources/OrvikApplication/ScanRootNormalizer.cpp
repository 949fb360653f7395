#include "OrvikApplication/ScanRootNormalizer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"

namespace orvik::ScanRootNormalizer
{

namespace
{

// True when `path` names the same place as `outer` or a place below it.
bool liesWithin(std::string_view path, std::string_view outer)
{
    if (path == outer) {
        return true;
    }
    // "/" is the one lexical form that already ends with the separator; without this case a
    // root "/" would be walked again under every other root and its bytes counted twice.
    if (outer == "/") {
        return path.starts_with('/');
    }
    return LexicalPath::isBelow(path, outer);
}

} // namespace

std::vector<ScanRoot> normalize(const std::vector<ScanRoot> &roots)
{
    std::unordered_map<std::string, ScanRoot> byPath;
    for (const auto &root : roots) {
        std::string path = LexicalPath::normalize(root.path);
        if (path.empty()) {
            continue;
        }
        ScanRoot record{path, root.displayName, root.isOptional};
        byPath.insert_or_assign(std::move(path), std::move(record));
    }

    struct Candidate {
        std::size_t length;
        ScanRoot root;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(byPath.size());
    for (auto &entry : byPath) {
        candidates.push_back({UnicodeText::graphemeClusterCount(entry.second.path), std::move(entry.second)});
    }
    // Shorter paths first, so that every root is considered after the roots that may contain it.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.length != b.length) {
            return a.length < b.length;
        }
        return a.root.path < b.root.path;
    });

    std::vector<ScanRoot> result;
    result.reserve(candidates.size());
    for (auto &candidate : candidates) {
        const bool contained = std::any_of(result.begin(), result.end(), [&](const ScanRoot &kept) {
            return liesWithin(candidate.root.path, kept.path);
        });
        if (!contained) {
            result.push_back(std::move(candidate.root));
        }
    }
    // std::string compares bytes as unsigned values: UTF-8 byte order is code point order.
    std::sort(result.begin(), result.end(), [](const ScanRoot &a, const ScanRoot &b) {
        return a.path < b.path;
    });
    return result;
}

} // namespace orvik::ScanRootNormalizer
