#include "textsplit.h"

#include <gtest/gtest.h>

using namespace aerolune;
using V = std::vector<std::string>;

TEST(SplitPair, SplitsAtFirstSeparatorAndTrims) {
    std::string l, r;
    bool found = false;
    SplitPair(" 51.5 , -0.12 ", ',', l, r, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(l, "51.5");
    EXPECT_EQ(r, "-0.12");
    SplitPair("51.5", ',', l, r, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(l, "");
    EXPECT_EQ(r, "");
    SplitPair("1,2,3", ',', l, r, found);
    EXPECT_EQ(l, "1");
    EXPECT_EQ(r, "2,3");
}

TEST(SplitString, TrimsAfterEverySeparator) {
    EXPECT_EQ(SplitString("a , b,,c,", ','), (V{"a ", "b", "", "c"}));
    EXPECT_EQ(SplitString("   ", ','), V{});
    EXPECT_EQ(SplitString("x", ','), V{"x"});
}

TEST(Paths, AddBackslashAndExeBaseName) {
    EXPECT_EQ(AddBackslash("/opt/app"), "/opt/app/");
    EXPECT_EQ(AddBackslash("/opt/app/"), "/opt/app/");
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(ExeBaseName("/usr/bin/aerolune"), "aerolune");
    EXPECT_EQ(ExeBaseName("/x/y/viewer.bin"), "viewer");
}

TEST(SameTextAscii, OnlyAtoZFoldCase) {
    EXPECT_TRUE(SameTextAscii("Paris", "pARIS"));
    EXPECT_FALSE(SameTextAscii("Paris ", "Paris"));
    EXPECT_FALSE(SameTextAscii("\xC9vry", "\xE9vry")); // É and é differ
    // Views that are not whole texts: the lengths alone decide, whatever
    // follows the shorter one in memory.
    const std::string_view pari = std::string_view("Parisian").substr(0, 4);
    EXPECT_FALSE(SameTextAscii("Paris", pari));
    EXPECT_FALSE(SameTextAscii(pari, "Paris"));
    EXPECT_TRUE(SameTextAscii(pari, "PARI"));
}
