#include "datafolder.h"
#include "folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace aerolune;

TEST(Folders, AppFolderAndUserFoldersAreNamedButNotMadeAtStartUp) {
    char tmpl[] = "/tmp/aerolune-home-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    InitFolders("/opt/aerolune/bin/aerolune");
    EXPECT_EQ(AppFolder, "/opt/aerolune/bin/");
    EXPECT_EQ(AppExeBaseName, "aerolune");
    EXPECT_EQ(UserDataFolder, DocumentsFolder() + "/Quorvane/aerolune/");
    EXPECT_EQ(CacheFolder, home + "/.cache/aerolune/");
    EXPECT_NE(AppMessageId, 0);
    // Starting writes nothing into the user's home.
    EXPECT_TRUE(std::filesystem::is_empty(home));

    // The first export makes the user's folder (AppFolder does not exist here,
    // so an uninstalled program would write there; an installed one does not).
    AppFolderInstalled = true;
    EXPECT_EQ(OutputFolder(), UserDataFolder);
    EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder));
    AppFolderInstalled = false;
    std::filesystem::remove_all(home);
    unsetenv("XDG_CACHE_HOME");
}

TEST(Folders, DataBesideTheProgramOrInTheInstalledDataFolder) {
    char tmpl[] = "/tmp/aerolune-prefix-XXXXXX";
    const std::string root = std::string(mkdtemp(tmpl)) + "/";
    namespace fs = std::filesystem;
    fs::create_directories(root + "copy/Data");
    fs::create_directories(root + "usr/bin");
    fs::create_directories(root + "usr/share/aerolune/Data");
    fs::create_directories(root + "opt/bin");
    EXPECT_EQ(DataFolderFor(root + "copy/"), root + "copy/");
    EXPECT_EQ(DataFolderFor(root + "usr/bin/"), root + "usr/share/aerolune/");
    EXPECT_EQ(DataFolderFor(root + "opt/bin/"), root + "opt/bin/"); // no data anywhere

    InitFolders(root + "usr/bin/aerolune");
    EXPECT_EQ(AppFolder, root + "usr/share/aerolune/");
    EXPECT_EQ(AppExeName, root + "usr/bin/aerolune");
    EXPECT_TRUE(AppFolderInstalled);
    EXPECT_EQ(OutputFolder(), UserDataFolder); // never into the package's folder
    InitFolders(root + "copy/aerolune");
    EXPECT_FALSE(AppFolderInstalled);
    EXPECT_EQ(OutputFolder(), root + "copy/"); // writable here

    // A folder that does not exist is kept, so that writing there names it.
    EXPECT_EQ(WritableFolder(root + "none/", "/home/u/"), root + "none/");
    EXPECT_EQ(WritableFolder(root + "copy/", ""), root + "copy/");
    fs::remove_all(root);
}
