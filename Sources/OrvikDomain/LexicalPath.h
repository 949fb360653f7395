#pragma once

#include <string>
#include <string_view>

namespace orvik::LexicalPath
{

// The one lexical form in which paths are compared. Works on the text alone: drops empty and
// "." components, lets ".." remove the previous component (never climbing above the start),
// keeps a leading "/" ("/" when nothing is left). Never touches the file system, never
// resolves links, never expands "~", never changes letter case.
std::string normalize(std::string_view path);

// True when normalize(path) == path, without building anything. Lets hot paths skip the copy.
bool isNormalized(std::string_view path) noexcept;

// True when `path` begins with `folder` followed by "/": it lies below the folder. Text only;
// both are expected in lexical form.
constexpr bool isBelow(std::string_view path, std::string_view folder) noexcept
{
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// True when `path` is `folder` or lies below it.
constexpr bool isAtOrBelow(std::string_view path, std::string_view folder) noexcept
{
    return path == folder || isBelow(path, folder);
}

} // namespace orvik::LexicalPath

namespace orvik
{

// The home abbreviation: "~" for the home folder itself, "~" + the rest from the "/" on for a
// path below it, any other path unchanged. An empty home abbreviates nothing.
std::string abbreviateHome(std::string_view path, std::string_view homePath);

} // namespace orvik
