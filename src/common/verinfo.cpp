#include "verinfo.h"

#include "versionblock.h"

#include <span>

namespace aerolune {

TVerInfoRes::TVerInfoRes(const std::string& FileName) : FFileName(FileName) {
    ReadVersionBlock();
    ReadFixedInfo();
    ReadFlags();
}

TVerInfoRes::~TVerInfoRes() = default;

void TVerInfoRes::ReadVersionBlock() {
    FSize = VersionSectionSize(FFileName, FHandle);
    if (FSize <= 0) throw ENoVerInfoError("No Version Info Available.");
    if (!ReadVersionSection(FFileName, FHandle, FSize, FBuffer))
        throw EVerInfoError("Cannot obtain version info.");
    const auto translation = QueryVersionValue(FBuffer, "\\VarFileInfo\\Translation");
    // One entry is a 16-bit language identifier and a 16-bit code page.
    if (!translation || translation->size() < 4) throw EVerInfoError("No language info.");
    FTranslation = translation->data();
}

void TVerInfoRes::ReadFixedInfo() {
    const auto fixed = QueryVersionValue(FBuffer, "\\");
    if (!fixed || fixed->size() < FixedInfoSize) throw eNoFixeVerInfo("No fixed file info");
    FFixedInfo = fixed->data();
}

std::uint32_t TVerInfoRes::FixedWord(int index) const {
    return Le32(FFixedInfo + 4 * index);
}

void TVerInfoRes::ReadFlags() {
    const std::uint32_t m = FixedWord(6) & FixedWord(7); // flags mask AND flags
    if (m & vfPreRelease) FFlags.emplace_back("Pre-release");
    if (m & vfPrivateBuild) FFlags.emplace_back("Private build");
    if (m & vfSpecialBuild) FFlags.emplace_back("Special build");
    if (m & vfDebug) FFlags.emplace_back("Debug");
}

std::string TVerInfoRes::FileVersionText() const {
    const std::uint32_t ms = FixedWord(2);
    const std::uint32_t ls = FixedWord(3);
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

std::string TVerInfoRes::StringValue(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(VersionKeys.size()))
        throw std::out_of_range("Version key index out of range.");
    static const char digits[] = "0123456789ABCDEF";
    std::string path = "\\StringFileInfo\\";
    for (std::uint16_t word : {Le16(FTranslation), Le16(FTranslation + 2)})
        for (int shift = 12; shift >= 0; shift -= 4)
            path += digits[(word >> shift) & 0xF];
    path += "\\";
    path += VersionKeys[static_cast<std::size_t>(Index)];
    const auto value = QueryVersionValue(FBuffer, path);
    if (!value) return {};
    std::string text(value->begin(), value->end());
    const auto zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

std::string VersionOf(const std::string& FileName) {
    const TVerInfoRes info(FileName);
    return info.FileVersionText();
}

std::string ProductNameOf(const std::string& FileName) {
    const TVerInfoRes info(FileName);
    return info.StringValue(7);
}

} // namespace aerolune
