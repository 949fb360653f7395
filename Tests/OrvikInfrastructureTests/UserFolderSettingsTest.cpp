#include "OrvikInfrastructure/Linux/UserFolderSettings.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(UserFolderSettingsTest, FoldersAsTheDesktopWritesThem)
{
    struct Case {
        const char *name;
        const char *text;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"as written by xdg-user-dirs-update",
            "# This file is written by xdg-user-dirs-update\n"
            "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n",
            {"/home/ada/Desktop", "/home/ada/Downloads"}},
        {"an absolute folder elsewhere", "XDG_MUSIC_DIR=\"/srv/music/\"\n", {"/srv/music"}},
        {"a folder turned off names the home itself", "XDG_TEMPLATES_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"$HOME\"\n", {}},
        {"the same folder twice", "XDG_A_DIR=\"$HOME/Shared\"\nXDG_B_DIR=\"$HOME/Shared\"\n", {"/home/ada/Shared"}},
        {"spaces, CR and no final line break",
            "  XDG_DOCUMENTS_DIR = \"$HOME/My Documents\"\r",
            {"/home/ada/My Documents"}},
        {"unquoted, relative, another variable or another key",
            "XDG_A_DIR=$HOME/A\nXDG_B_DIR=\"B\"\nXDG_C_DIR=\"$HOMEDIR/C\"\nOTHER=\"$HOME/D\"\nno equals sign\n",
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linux_desktop::parseUserFolders(c.text, "/home/ada"), c.folders);
    }
}

} // namespace
} // namespace orvik
