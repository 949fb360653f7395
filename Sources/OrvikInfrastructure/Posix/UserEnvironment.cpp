#include "OrvikInfrastructure/Posix/UserEnvironment.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include <pwd.h>

namespace orvik
{

namespace
{

std::string passwordDatabaseHome()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096U);
    for (;;) {
        struct ::passwd entry = {};
        struct ::passwd *found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1U << 20U)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == EINTR) {
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr) {
            return {};
        }
        return {found->pw_dir};
    }
}

} // namespace

std::string UserEnvironment::homePath()
{
    if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return {home};
    }
    return passwordDatabaseHome();
}

} // namespace orvik
