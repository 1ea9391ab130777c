// A small read-only INI reader in the manner of the classic profile files:
// sections and keys keep their file order, and names match without regard to
// the case of A to Z. A file that cannot be opened reads as an empty file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace aerolune {

class TIniFile {
  public:
    explicit TIniFile(const std::string& fileName);

    // Parses INI text directly (used by tests and the fuzzer).
    static TIniFile FromText(const std::string& text);

    // Key names of the section in file order (duplicates kept, as they stand).
    std::vector<std::string> ReadSection(const std::string& section) const;
    // "key=value" lines of the section in file order.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    // The value of the first matching key of the section, or Default.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& Default) const;
    bool SectionExists(const std::string& section) const;

    const std::string& FileName() const { return FFileName; }

  private:
    TIniFile() = default;
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    void Parse(const std::string& text);
    const Section* Find(const std::string& section) const;

    std::string FFileName;
    std::vector<Section> FSections;
};

} // namespace aerolune
