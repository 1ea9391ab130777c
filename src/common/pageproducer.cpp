#include "pageproducer.h"

namespace aerolune {

namespace {
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
} // namespace

std::string ExpandTemplate(const std::string& text, const TTagHandler& handler) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find("<#", pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        std::size_t nameEnd = open + 2;
        if (nameEnd < text.size() && IsNameStart(text[nameEnd])) {
            while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
                ++nameEnd;
            const auto close = text.find('>', nameEnd);
            const bool onlyParams =
                close != std::string::npos &&
                (close == nameEnd || static_cast<unsigned char>(text[nameEnd]) <= 32);
            if (onlyParams) {
                out += handler(text.substr(open + 2, nameEnd - open - 2));
                pos = close + 1;
                continue;
            }
        }
        // Not a tag: keep the two characters and go on after them.
        out.append("<#");
        pos = open + 2;
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text, start, i - start);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size()) lines.emplace_back(text, start);
    return lines;
}

} // namespace aerolune
