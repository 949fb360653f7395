#pragma once

#include <string_view>

namespace orvik
{

// What came of asking to show a measured location in the file manager. Each outcome has its own
// message: a location that passed the check is never reported as changed.
enum class RevealOutcome {
    // The file manager was asked to show the item selected.
    shown,
    // Nothing could select the item; the folder that holds it was opened instead.
    openedParentFolder,
    // The check failed: the item is gone, was replaced, is or lies behind a link, is neither a
    // folder nor a regular file, or its path is not absolute and free of "." and "..".
    changed,
    // The item passed the check, but there was nothing that could be asked to show it.
    noFileManager,
};

constexpr std::string_view toRawValue(RevealOutcome value) noexcept
{
    switch (value) {
    case RevealOutcome::shown:
        return "shown";
    case RevealOutcome::openedParentFolder:
        return "openedParentFolder";
    case RevealOutcome::changed:
        return "changed";
    case RevealOutcome::noFileManager:
        return "noFileManager";
    }
    return "noFileManager";
}

} // namespace orvik
