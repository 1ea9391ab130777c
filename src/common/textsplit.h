// Splitting texts at a separator, and small path helpers. Texts are bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aerolune {

// Removes every character of code 32 or less from both ends.
std::string TrimControl(std::string_view s);
std::string TrimControlLeft(std::string_view s);

// Splits at the first Sep; both halves trimmed. Found is false (and both
// halves empty) when Sep does not occur.
void SplitPair(const std::string& Text, char Sep, std::string& Left, std::string& Right,
               bool& Found);

// Splits at every Sep. The whole text is trimmed, and the rest is trimmed
// again after every separator; a separator at the end gives no empty piece.
std::vector<std::string> SplitString(const std::string& Text, char Sep);

// Path with a trailing "/" (an empty path stays empty).
std::string AddBackslash(const std::string& Path);

// The file name without its folder and without its extension.
std::string ExeBaseName(const std::string& FileName);

// Case-insensitive comparison for the letters A to Z only; every other byte
// must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b);

} // namespace aerolune
