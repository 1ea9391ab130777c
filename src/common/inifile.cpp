#include "inifile.h"

#include "textsplit.h"

#include <fstream>
#include <sstream>

namespace aerolune {

TIniFile::TIniFile(const std::string& fileName) : FFileName(fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return;
    std::ostringstream ss;
    ss << in.rdbuf();
    Parse(ss.str());
}

TIniFile TIniFile::FromText(const std::string& text) {
    TIniFile ini;
    ini.Parse(text);
    return ini;
}

void TIniFile::Parse(const std::string& text) {
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = TrimControl(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            const std::string name = TrimControl(
                line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            current = nullptr;
            for (auto& s : FSections)
                if (SameTextAscii(s.name, name))
                    current = &s; // a repeated section adds to the first one
            if (!current) {
                FSections.push_back({name, {}});
                current = &FSections.back();
            }
            continue;
        }
        if (!current) continue;
        const auto eq = line.find('=');
        std::string key, value;
        if (eq == std::string::npos) {
            key = line;
        } else {
            key = TrimControl(line.substr(0, eq));
            value = TrimControl(line.substr(eq + 1));
            if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                      (value.front() == '\'' && value.back() == '\'')))
                value = value.substr(1, value.size() - 2);
        }
        if (key.empty()) continue;
        current->entries.emplace_back(std::move(key), std::move(value));
    }
}

const TIniFile::Section* TIniFile::Find(const std::string& section) const {
    for (const auto& s : FSections)
        if (SameTextAscii(s.name, section)) return &s;
    return nullptr;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            keys.push_back(k);
    return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> lines;
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            lines.push_back(k + "=" + v);
    return lines;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& Default) const {
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            if (SameTextAscii(k, key)) return v;
    return Default;
}

bool TIniFile::SectionExists(const std::string& section) const {
    return Find(section) != nullptr;
}

} // namespace aerolune
