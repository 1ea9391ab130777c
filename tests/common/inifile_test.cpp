#include "inifile.h"

#include <gtest/gtest.h>

using namespace aerolune;
using V = std::vector<std::string>;

TEST(IniFile, KeepsFileOrderAndIgnoresCase) {
    const auto ini =
        TIniFile::FromText("; comment\r\n[Codes]\r\nZW=Zimbabwe\r\nAF = Afghanistan \r\n"
                           "[other]\nx=1\n[CODES]\nDE=Germany\nzw=Again\n");
    EXPECT_EQ(ini.ReadSection("codes"), (V{"ZW", "AF", "DE", "zw"}));
    EXPECT_EQ(ini.ReadSectionValues("codes"),
              (V{"ZW=Zimbabwe", "AF=Afghanistan", "DE=Germany", "zw=Again"}));
    EXPECT_EQ(ini.ReadString("CODES", "Zw", "?"), "Zimbabwe"); // first one wins
    EXPECT_EQ(ini.ReadString("codes", "XX", "?"), "?");
    EXPECT_EQ(ini.ReadSection("missing"), V{});
}

TEST(IniFile, MissingFileReadsEmptyAndLongLinesSurvive) {
    TIniFile missing("/nonexistent/file.ini");
    EXPECT_EQ(missing.ReadSection("region"), V{});
    const std::string longKey(1000, 'k');
    const auto ini = TIniFile::FromText("[region]\n" + longKey + "=v\nkey without value\n");
    EXPECT_EQ(ini.ReadSection("region"), (V{longKey, "key without value"}));
}
