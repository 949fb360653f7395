// LexicalPath::normalize on arbitrary bytes: the result is in lexical form, normalising is
// idempotent, isNormalized agrees with it, and only an absolute path stays absolute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "OrvikDomain/LexicalPath.h"

namespace
{

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool hasEmptyOrDotComponent(std::string_view path)
{
    if (path == "/") {
        return false;
    }
    // The leading slash is skipped so that it does not count as an empty first component. The loop
    // also runs when start equals the size, which catches a trailing slash: in "/a/" the second
    // pass starts at 3 and finds an empty component.
    std::size_t start = path.starts_with('/') ? 1 : 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::string normal = orvik::LexicalPath::normalize(input);

    check(orvik::LexicalPath::normalize(normal) == normal);
    check(orvik::LexicalPath::isNormalized(normal));
    // Checked both ways. Empty input must give an empty result by the size check below, so
    // isNormalized has to accept it.
    check(orvik::LexicalPath::isNormalized(input) == (normal == input));
    check(normal.starts_with('/') == input.starts_with('/'));
    check(normal.size() <= input.size());
    // An empty result is let through first, since the helper would find an empty component in it.
    check(normal.empty() || !hasEmptyOrDotComponent(normal));
    return 0;
}
