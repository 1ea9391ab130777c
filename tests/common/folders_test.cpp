#include "folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace aerolune;

TEST(Folders, AppFolderAndUserDataFolder) {
    char tmpl[] = "/tmp/aerolune-home-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    InitFolders("/opt/aerolune/bin/aerolune");
    EXPECT_EQ(AppFolder, "/opt/aerolune/bin/");
    EXPECT_EQ(AppExeBaseName, "aerolune");
    EXPECT_EQ(UserDataFolder, DocumentsFolder() + "/Quorvane/aerolune/");
    EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder));
    EXPECT_NE(AppMessageId, 0);

    // A documents folder that cannot hold the data folder gives AppFolder.
    std::filesystem::remove_all(home + "/Documents");
    std::ofstream(home + "/Documents") << "a file, not a folder";
    InitFolders("/opt/aerolune/bin/aerolune");
    EXPECT_EQ(UserDataFolder, "/opt/aerolune/bin/");
    std::filesystem::remove_all(home);
}
