#pragma once

#include "OrvikEngine/CatalogProfile.h"

// The catalogue profiles, each in its own file; CatalogProfile::of chooses among them.
namespace orvik::CatalogProfiles
{

const CatalogProfile &macOS();
const CatalogProfile &linuxOS();

} // namespace orvik::CatalogProfiles
