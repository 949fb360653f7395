#pragma once

#include <string>

// Facts about the running user's environment. No state: every call asks again.
namespace orvik::UserEnvironment
{

// The current user's home folder: $HOME when it is set and not empty, else the home folder of
// the password database entry of the real user ID, else "" (an empty home abbreviates nothing).
// Used as returned, without any clean-up.
[[nodiscard]] std::string homePath();

} // namespace orvik::UserEnvironment
