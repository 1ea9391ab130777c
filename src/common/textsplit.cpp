#include "textsplit.h"

namespace aerolune {

namespace {
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string TrimControl(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimControlLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && IsBlank(s[b]))
        ++b;
    return std::string(s.substr(b));
}

void SplitPair(const std::string& Text, char Sep, std::string& Left, std::string& Right,
               bool& Found) {
    Left.clear();
    Right.clear();
    Found = false;
    const auto pos = Text.find(Sep);
    if (pos == std::string::npos) return;
    Left = TrimControl(std::string_view(Text).substr(0, pos));
    Right = TrimControl(std::string_view(Text).substr(pos + 1));
    Found = true;
}

std::vector<std::string> SplitString(const std::string& Text, char Sep) {
    std::vector<std::string> pieces;
    std::string s = TrimControl(Text);
    std::size_t pos;
    while ((pos = s.find(Sep)) != std::string::npos) {
        pieces.push_back(s.substr(0, pos));
        s = TrimControl(std::string_view(s).substr(pos + 1));
    }
    if (!s.empty()) pieces.push_back(s);
    return pieces;
}

std::string AddBackslash(const std::string& Path) {
    if (Path.empty() || Path.back() == '/') return Path;
    return Path + '/';
}

std::string ExeBaseName(const std::string& FileName) {
    const auto slash = FileName.find_last_of('/');
    std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

} // namespace aerolune
