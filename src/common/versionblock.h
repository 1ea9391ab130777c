// The program's version block: a small tree of keyed nodes that the build
// embeds into the executable and the About box reads back.
//
// Every node is laid out as
//   uint16 length        total bytes of the node, children included
//   uint16 valueLength   bytes of the value (a text counts its terminating 0)
//   uint16 type          0 binary value, 1 text value
//   key                  bytes ending in 0
//   padding              to a multiple of 4 from the start of the block
//   value
//   padding              to a multiple of 4
//   children             each starting on a multiple of 4
// All numbers are little-endian. The root node is "VS_VERSION_INFO"; its value
// is the 52-byte fixed file information (13 32-bit words: signature
// 0xFEEF04BD, structure version, file version MS/LS, product version MS/LS,
// flags mask, flags, OS, type, subtype, date MS/LS). Its children are
// "StringFileInfo" -> "<language 4 hex digits><code page 4 hex digits>" -> one
// text node per string value, and "VarFileInfo" -> "Translation" whose value is
// pairs of a 16-bit language identifier and a 16-bit code page.
//
// The block lives in the executable's ELF section ".aerolune_version".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace aerolune {

inline constexpr const char* VersionSectionName = ".aerolune_version";
inline constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
inline constexpr std::size_t FixedInfoSize = 52;

// File flags of the fixed file information.
inline constexpr std::uint32_t vfDebug = 0x01;
inline constexpr std::uint32_t vfPreRelease = 0x02;
inline constexpr std::uint32_t vfPatched = 0x04;
inline constexpr std::uint32_t vfPrivateBuild = 0x08;
inline constexpr std::uint32_t vfInfoInferred = 0x10;
inline constexpr std::uint32_t vfSpecialBuild = 0x20;

struct TVersionNode {
    std::string Key;
    std::uint16_t Type = 0; // 0 binary, 1 text
    std::vector<std::uint8_t> Value;
    std::vector<TVersionNode> Children;
};

// What the build knows about a file; BuildVersionBlock turns it into a block.
struct TVersionBlockInfo {
    std::uint16_t FileVersion[4] = {0, 0, 0, 0};    // major, minor, release, build
    std::uint16_t ProductVersion[4] = {0, 0, 0, 0}; // likewise
    std::uint32_t FlagsMask = 0x3F;
    std::uint32_t Flags = 0;
    std::uint32_t OS = 0;
    std::uint32_t FileType = 1; // an application
    std::uint32_t FileSubtype = 0;
    std::uint32_t DateMS = 0;
    std::uint32_t DateLS = 0;
    std::uint16_t Language = 0x0409;
    std::uint16_t CodePage = 0x04E4;
    // Name and text of each string value, in the order they are written.
    std::vector<std::pair<std::string, std::string>> Strings;
};

// The node tree of a block, for callers that want to change it before writing.
TVersionNode VersionTree(const TVersionBlockInfo& info);
// Writes a node and its children in the layout above. Throws
// std::length_error when a node does not fit in 65535 bytes.
std::vector<std::uint8_t> SerializeVersionNode(const TVersionNode& node);
// VersionTree and SerializeVersionNode in one.
std::vector<std::uint8_t> BuildVersionBlock(const TVersionBlockInfo& info);

// Looks up a sub-block by path: "\" is the root's value, "\A\B" the value of
// child B of child A of the root. Keys are compared without regard to ASCII
// case. Returns the value's bytes inside `block`, or nothing when the path is
// not there or the block is malformed on the way.
std::optional<std::span<const std::uint8_t>> QueryVersionValue(std::span<const std::uint8_t> block,
                                                               const std::string& path);

// The size query: the size of the version section of the ELF file `fileName`,
// with the section's file offset as `handle`; 0 when the file cannot be read,
// is not ELF, has no such section, or the section does not fit the numbers.
std::int32_t VersionSectionSize(const std::string& fileName, std::uint32_t& handle);
// Reads `size` bytes of the section found by VersionSectionSize into `buffer`.
// Returns false when the file cannot be read that far.
bool ReadVersionSection(const std::string& fileName, std::uint32_t handle, std::int32_t size,
                        std::vector<std::uint8_t>& buffer);

// Little-endian words of a value.
std::uint16_t Le16(const std::uint8_t* p);
std::uint32_t Le32(const std::uint8_t* p);

} // namespace aerolune
