#include "lazylibrary.h"

#include <gtest/gtest.h>

using aerolune::LazyLibraryError;
using aerolune::LazySymbol;

// A library is opened on first use and its symbols found; a missing symbol
// or library gives nullptr, and a missing library says why.
TEST(LazyLibrary, SymbolsOfAnOpenedLibraryAndAMissingOne) {
    EXPECT_NE(LazySymbol("libz.so.1", "zlibVersion"), nullptr);
    EXPECT_EQ(LazySymbol("libz.so.1", "no_such_function_anywhere"), nullptr);
    EXPECT_TRUE(LazyLibraryError("libz.so.1").empty());

    EXPECT_EQ(LazySymbol("libaerolune-missing.so.9", "zlibVersion"), nullptr);
    EXPECT_NE(LazyLibraryError("libaerolune-missing.so.9").find("libaerolune-missing.so.9"),
              std::string::npos);
}
