#include "OrvikEngine/CatalogProfile.h"

#include "OrvikEngine/Profiles/CatalogProfiles.h"

namespace orvik
{

const CatalogProfile &CatalogProfile::of(Profile profile)
{
    switch (profile) {
    case Profile::macOS:
        break;
    case Profile::linuxOS:
        return CatalogProfiles::linuxOS();
    }
    return CatalogProfiles::macOS();
}

} // namespace orvik
