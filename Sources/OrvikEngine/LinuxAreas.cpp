#include "OrvikEngine/LinuxAreas.h"

namespace orvik
{

LinuxAreas::LinuxAreas(std::uint64_t owner, std::string_view homePath, std::string_view systemRoot)
    : m_owner(owner)
    , m_homePath(homePath)
    , m_systemRoot(systemRoot)
{
}

const Classification *LinuxAreas::classify(std::string_view /*path*/) const
{
    return nullptr;
}

Text LinuxAreas::friendlyName(std::string_view name, std::string_view /*lowercasedName*/) const
{
    return Text(name);
}

} // namespace orvik
