#include "OrvikDomain/LexicalPath.h"

#include <vector>

namespace orvik::LexicalPath
{

bool isNormalized(std::string_view path) noexcept
{
    if (path.empty() || path == "/") {
        return true;
    }
    if (path.back() == '/') {
        return false;
    }
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string normalize(std::string_view path)
{
    if (isNormalized(path)) {
        return std::string(path);
    }
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view component = path.substr(start, end - start);
        if (component == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (!component.empty() && component != ".") {
            kept.push_back(component);
        }
        start = end + 1;
    }
    std::string result;
    result.reserve(path.size());
    for (const auto component : kept) {
        if (absolute || !result.empty()) {
            result += '/';
        }
        result += component;
    }
    if (absolute && result.empty()) {
        result.push_back('/');
    }
    return result;
}

} // namespace orvik::LexicalPath

namespace orvik
{

std::string abbreviateHome(std::string_view path, std::string_view homePath)
{
    if (homePath.empty()) {
        return std::string(path);
    }
    if (path == homePath) {
        return "~";
    }
    if (LexicalPath::isBelow(path, homePath)) {
        const std::string_view rest = path.substr(homePath.size());
        std::string result;
        result.reserve(rest.size() + 1);
        result.push_back('~');
        result.append(rest.data(), rest.size());
        return result;
    }
    return std::string(path);
}

} // namespace orvik
