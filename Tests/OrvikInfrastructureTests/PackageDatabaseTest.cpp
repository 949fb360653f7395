#include "OrvikInfrastructure/Linux/PackageDatabase.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

// Only packages whose files are on the disk count: removed packages keep their paragraph (and
// sometimes their size) while only their configuration files remain.
TEST(PackageDatabaseTest, SumsTheInstalledPackagesOnly)
{
    struct Case {
        const char *name;
        const char *text;
        std::optional<std::int64_t> bytes;
    };
    const Case cases[] = {
        {"two installed packages",
            "Package: a\nStatus: install ok installed\nInstalled-Size: 100\n\n"
            "Package: b\nInstalled-Size: 28\nStatus: install ok installed\nDescription: b\n more text\n",
            std::int64_t{128} * 1024},
        {"removed, configuration files left",
            "Package: a\nStatus: install ok installed\nInstalled-Size: 4\n\n"
            "Package: c\nStatus: deinstall ok config-files\nInstalled-Size: 900\n",
            std::int64_t{4} * 1024},
        {"half installed", "Package: d\nStatus: install reinstreq half-installed\nInstalled-Size: 7\n", std::nullopt},
        {"no size", "Package: e\nStatus: install ok installed\n", std::nullopt},
        {"a size that is not a number",
            "Package: f\nStatus: install ok installed\nInstalled-Size: 12x\n",
            std::nullopt},
        {"CRLF line ends",
            "Package: g\r\nStatus: install ok installed\r\nInstalled-Size: 2\r\n\r\n",
            std::int64_t{2} * 1024},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linux_dpkg::installedBytes(c.text), c.bytes);
    }
}

} // namespace
} // namespace orvik
