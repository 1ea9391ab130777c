// Reads the version block of an executable file: the fixed file information
// (version numbers and flags) and the string values of its first translation.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace aerolune {

// The file has no version block.
class ENoVerInfoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The block cannot be read, or it has no translation.
class EVerInfoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The block has no fixed file information, or it is too short.
class eNoFixeVerInfo : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The names of the standard string values.
inline constexpr std::array<const char*, 10> VersionKeys = {
    "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};

class TVerInfoRes {
  public:
    // Reads everything at once; throws one of the error classes above.
    explicit TVerInfoRes(const std::string& FileName);
    virtual ~TVerInfoRes();

    // The object points into its own buffer, so it is neither copied nor moved.
    TVerInfoRes(const TVerInfoRes&) = delete;
    TVerInfoRes& operator=(const TVerInfoRes&) = delete;

    // The file version as "%d.%d.%d.%d".
    std::string FileVersionText() const;
    // The value named VersionKeys[Index] in the first translation's string
    // table, or "" when there is none. Throws std::out_of_range for an Index
    // outside 0..9.
    std::string StringValue(int Index) const;
    // The flag words of the file, in the order "Pre-release", "Private build",
    // "Special build", "Debug".
    const std::vector<std::string>& Flags() const { return FFlags; }

  private:
    void ReadVersionBlock();
    void ReadFixedInfo();
    void ReadFlags();
    std::uint32_t FixedWord(int index) const;

    std::uint32_t FHandle = 0;
    std::int32_t FSize = 0;
    std::vector<std::uint8_t> FBuffer;
    const std::uint8_t* FTranslation = nullptr; // language id, code page
    const std::uint8_t* FFixedInfo = nullptr;   // 52 bytes
    std::vector<std::string> FFlags;
    std::string FFileName;
};

// The file version of FileName, read anew; errors reach the caller.
std::string VersionOf(const std::string& FileName);
// The "ProductName" value of FileName, read anew; errors reach the caller.
std::string ProductNameOf(const std::string& FileName);

} // namespace aerolune
