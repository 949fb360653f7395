#pragma once

#include <string_view>

namespace lumidor
{

// Whether a display server answers at the address the environment gives, tried with a plain
// socket connection (no display library is loaded): an X display name (DISPLAY: ":1", ":1.0",
// "unix:1", "host:10.0", "/path/to/socket:0") or a Wayland display (WAYLAND_DISPLAY: a socket name
// in XDG_RUNTIME_DIR or an absolute path). A remote X display is given about a second to accept.
[[nodiscard]] bool xDisplayAnswers(std::string_view displayName);
[[nodiscard]] bool waylandDisplayAnswers(std::string_view displayName, std::string_view runtimeDir);

} // namespace lumidor
