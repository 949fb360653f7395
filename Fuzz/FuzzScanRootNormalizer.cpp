// The root normaliser on arbitrary requests. The input is a list of roots separated by NUL bytes;
// the first byte of each root chooses whether it is optional, the rest is its path (its display
// name is the same bytes). Whatever they are, the result is in ascending byte order, each path is
// non-empty and in lexical form, no path repeats or lies inside another, normalising again changes
// nothing, and every normalised input path is covered by a result root. The grapheme count of any
// bytes is at most their length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikApplication/ScanRootNormalizer.h"
#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"

namespace
{

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::vector<orvik::ScanRoot> parse(std::string_view input)
{
    std::vector<orvik::ScanRoot> roots;
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        const std::string_view item = input.substr(start, end - start);
        if (!item.empty()) {
            const std::string path(item.substr(1));
            roots.push_back(orvik::ScanRoot{path, path, (static_cast<unsigned char>(item[0]) & 1U) != 0});
        }
        start = end + 1;
    }
    return roots;
}

bool coveredBy(const std::string &path, const std::vector<orvik::ScanRoot> &roots)
{
    for (const orvik::ScanRoot &root : roots) {
        if (orvik::LexicalPath::isAtOrBelow(path, root.path) || (root.path == "/" && path.starts_with('/'))) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::vector<orvik::ScanRoot> roots = parse(input);
    const std::vector<orvik::ScanRoot> result = orvik::ScanRootNormalizer::normalize(roots);

    for (std::size_t i = 0; i < result.size(); ++i) {
        check(!result[i].path.empty());
        check(orvik::LexicalPath::isNormalized(result[i].path));
        for (std::size_t j = 0; j < result.size(); ++j) {
            if (i == j) {
                continue;
            }
            check(result[i].path != result[j].path);
            check(!orvik::LexicalPath::isBelow(result[i].path, result[j].path));
            check(!(result[j].path == "/" && result[i].path.starts_with('/')));
        }
        if (i > 0) {
            check(result[i - 1].path < result[i].path);
        }
    }
    check(orvik::ScanRootNormalizer::normalize(result) == result);
    for (const orvik::ScanRoot &root : roots) {
        const std::string normal = orvik::LexicalPath::normalize(root.path);
        check(normal.empty() || coveredBy(normal, result));
    }
    check(orvik::UnicodeText::graphemeClusterCount(input) <= input.size());
    return 0;
}
