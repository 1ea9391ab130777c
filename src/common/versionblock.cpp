/*
 * Turns version facts into a binary block of nested keyed nodes, looks values up in such a block,
 * and finds and reads the section of an ELF file that holds one. One recursive writer appends the
 * whole tree to a single buffer, so buffer offsets are block offsets. Lookups work on views into
 * the caller's bytes and check lengths against the enclosing node before use. To load a block, ask
 * for the section's size first, pass that size and handle to the read, then query the filled
 * buffer.
 */
#include "versionblock.h"

#include <elf.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace aerolune {

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p) {
    // Widening before the shift matters: a byte promotes to signed int, and a value of 0x80 or
    // more shifted by 24 would not fit in it.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

namespace {

// ---- writing -------------------------------------------------------------

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
    // Lengths are stored in 16 bits, so anything above 65535 is refused here instead of being cut
    // to its low half.
    if (value > 0xFFFF) throw std::length_error("Version block node too large.");
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PadTo4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Offsets are counted from the start of `out`, which is the start of the block.
void WriteNode(const TVersionNode& node, std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    // Six zero bytes hold the place of the header. The total length is known only after the
    // children are written, and it is reached by index because appending may move the storage.
    out.resize(start + 6, 0);
    Put16(out, start + 2, node.Value.size());
    Put16(out, start + 4, node.Type);
    out.insert(out.end(), node.Key.begin(), node.Key.end());
    out.push_back(0);
    PadTo4(out);
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    for (const TVersionNode& child : node.Children) {
        // A child is padded into place before it is written, so the gap after a sibling counts
        // towards the parent's length, not the sibling's.
        PadTo4(out);
        WriteNode(child, out);
    }
    // For a childless node at offset 0 with an 11-byte key and a 4-byte value this is 24: 6 + 11 +
    // 1 = 18, padded to 20, plus 4.
    Put16(out, start, out.size() - start);
}

std::vector<std::uint8_t> TextValue(const std::string& text) {
    std::vector<std::uint8_t> v(text.begin(), text.end());
    // The terminator is part of the value and so of its length: "1.0" takes 4 bytes, and an empty
    // text still takes 1.
    v.push_back(0);
    return v;
}

std::string Hex4(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    // Fills from the last digit back, so leading zeros stay: 0x04E4 gives "04E4". Bits above the
    // low 16 are dropped.
    for (int i = 3; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = digits[value & 0xF];
        value >>= 4;
    }
    return s;
}

// ---- reading -------------------------------------------------------------

struct TNodeView {
    std::size_t Start = 0;
    std::size_t End = 0; // Start + length
    std::string_view Key;
    std::size_t ValueStart = 0;
    std::size_t ValueLength = 0;
    std::size_t ChildrenStart = 0;
};

std::size_t Align4(std::size_t n) {
    return (n + 3) & ~static_cast<std::size_t>(3);
}

// Decodes the node at `at`, which must end by `limit`, the end of its parent or of the block. A
// header, key or value that would run past its bounds yields nullopt, so callers can use the value
// range without checking it again.
std::optional<TNodeView> ParseNode(std::span<const std::uint8_t> block, std::size_t at,
                                   std::size_t limit) {
    if (at > limit || limit - at < 6) return std::nullopt;
    TNodeView n;
    n.Start = at;
    const std::size_t length = Le16(block.data() + at);
    // A length under 6 could not cover the header. Refusing it also makes FindChild advance at
    // each step, so a zero length cannot loop forever.
    if (length < 6 || length > limit - at) return std::nullopt;
    n.End = at + length;
    const std::size_t keyStart = at + 6;
    std::size_t keyEnd = keyStart;
    while (keyEnd < n.End && block[keyEnd] != 0)
        ++keyEnd;
    if (keyEnd >= n.End) return std::nullopt;
    n.Key =
        std::string_view(reinterpret_cast<const char*>(block.data() + keyStart), keyEnd - keyStart);
    n.ValueLength = Le16(block.data() + at + 2);
    n.ValueStart = Align4(keyEnd + 1);
    // A node that ends straight after its key, without padding, has an aligned value start past
    // its end; pulling it back to End keeps an empty value valid.
    if (n.ValueLength == 0) n.ValueStart = std::min(n.ValueStart, n.End);
    if (n.ValueStart > n.End || n.ValueLength > n.End - n.ValueStart) return std::nullopt;
    n.ChildrenStart = Align4(n.ValueStart + n.ValueLength);
    return n;
}

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<TNodeView> FindChild(std::span<const std::uint8_t> block, const TNodeView& parent,
                                   std::string_view key) {
    // Walks the siblings in stored order and returns the first match. A malformed sibling ends the
    // search, since its length is needed to find the next one; siblings after a match are not
    // looked at.
    std::size_t at = parent.ChildrenStart;
    while (at < parent.End) {
        const auto child = ParseNode(block, at, parent.End);
        if (!child) return std::nullopt;
        if (SameKey(child->Key, key)) return child;
        at = Align4(child->End);
    }
    return std::nullopt;
}

// ---- ELF -----------------------------------------------------------------

struct TElfLayout {
    // Field offsets and widths come from the system's ELF structures, so one parser serves 32-bit
    // and 64-bit files by picking numbers out of raw bytes.
    std::size_t EhSize, ShOff, ShOffSize, ShEntSize, ShNum, ShStrNdx;
    std::size_t ShdrSize, ShName, ShType, ShLink, ShOffset, ShSize, AddrSize;
};

constexpr TElfLayout Elf32Layout{sizeof(Elf32_Ehdr),
                                 offsetof(Elf32_Ehdr, e_shoff),
                                 4,
                                 offsetof(Elf32_Ehdr, e_shentsize),
                                 offsetof(Elf32_Ehdr, e_shnum),
                                 offsetof(Elf32_Ehdr, e_shstrndx),
                                 sizeof(Elf32_Shdr),
                                 offsetof(Elf32_Shdr, sh_name),
                                 offsetof(Elf32_Shdr, sh_type),
                                 offsetof(Elf32_Shdr, sh_link),
                                 offsetof(Elf32_Shdr, sh_offset),
                                 offsetof(Elf32_Shdr, sh_size),
                                 4};
constexpr TElfLayout Elf64Layout{sizeof(Elf64_Ehdr),
                                 offsetof(Elf64_Ehdr, e_shoff),
                                 8,
                                 offsetof(Elf64_Ehdr, e_shentsize),
                                 offsetof(Elf64_Ehdr, e_shnum),
                                 offsetof(Elf64_Ehdr, e_shstrndx),
                                 sizeof(Elf64_Shdr),
                                 offsetof(Elf64_Shdr, sh_name),
                                 offsetof(Elf64_Shdr, sh_type),
                                 offsetof(Elf64_Shdr, sh_link),
                                 offsetof(Elf64_Shdr, sh_offset),
                                 offsetof(Elf64_Shdr, sh_size),
                                 8};

// Assembles a number of up to 8 bytes in either byte order. Big-endian input is indexed from the
// end: bytes 12 34 give 0x34, then 0x12 shifted by 8, so 0x1234.
std::uint64_t Get(const std::uint8_t* p, std::size_t size, bool little) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t b = little ? p[i] : p[size - 1 - i];
        v |= b << (8 * i);
    }
    return v;
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, std::size_t size,
            std::vector<std::uint8_t>& out) {
    out.assign(size, 0);
    // An earlier short read leaves the stream's fail state set, and the seek would then fail too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in) return false;
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

std::uint64_t FileSize(std::ifstream& in) {
    in.clear();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

struct TSectionSpan {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
};

// Finds a section by name in an ELF file of either class and byte order.
std::optional<TSectionSpan> FindElfSection(const std::string& fileName, std::string_view name) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    const std::uint64_t fileSize = FileSize(in);
    std::vector<std::uint8_t> ident;
    if (!ReadAt(in, 0, EI_NIDENT, ident)) return std::nullopt;
    if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1 || ident[EI_MAG2] != ELFMAG2 ||
        ident[EI_MAG3] != ELFMAG3)
        return std::nullopt;
    const TElfLayout* layout = nullptr;
    if (ident[EI_CLASS] == ELFCLASS32)
        layout = &Elf32Layout;
    else if (ident[EI_CLASS] == ELFCLASS64)
        layout = &Elf64Layout;
    else
        return std::nullopt;
    bool little = true;
    if (ident[EI_DATA] == ELFDATA2LSB)
        little = true;
    else if (ident[EI_DATA] == ELFDATA2MSB)
        little = false;
    else
        return std::nullopt;
    const TElfLayout& L = *layout;

    std::vector<std::uint8_t> eh;
    if (!ReadAt(in, 0, L.EhSize, eh)) return std::nullopt;
    const std::uint64_t shoff = Get(eh.data() + L.ShOff, L.ShOffSize, little);
    const std::uint64_t shentsize = Get(eh.data() + L.ShEntSize, 2, little);
    std::uint64_t shnum = Get(eh.data() + L.ShNum, 2, little);
    std::uint64_t shstrndx = Get(eh.data() + L.ShStrNdx, 2, little);
    // Refuses a file with no section table, a table starting beyond the file, or entries too small
    // for the fields read below. After this, shentsize is nonzero and can be a divisor.
    if (shoff == 0 || shoff >= fileSize || shentsize < L.ShdrSize) return std::nullopt;

    std::vector<std::uint8_t> sh0;
    if (!ReadAt(in, shoff, L.ShdrSize, sh0)) return std::nullopt;
    // Extended numbering: the real counts sit in section 0.
    if (shnum == 0) shnum = Get(sh0.data() + L.ShSize, L.AddrSize, little);
    if (shstrndx == SHN_XINDEX) shstrndx = Get(sh0.data() + L.ShLink, 4, little);
    // Dividing the remaining file size by the entry size bounds the count without a product that
    // could overflow, and keeps the allocation below within the file's size.
    if (shnum == 0 || shnum > (fileSize - shoff) / shentsize || shstrndx >= shnum)
        return std::nullopt;

    std::vector<std::uint8_t> headers;
    if (!ReadAt(in, shoff, static_cast<std::size_t>(shnum * shentsize), headers))
        return std::nullopt;
    auto header = [&](std::uint64_t i) { return headers.data() + i * shentsize; };

    const std::uint8_t* strHeader = header(shstrndx);
    const std::uint64_t strOffset = Get(strHeader + L.ShOffset, L.AddrSize, little);
    const std::uint64_t strSize = Get(strHeader + L.ShSize, L.AddrSize, little);
    if (strOffset > fileSize || strSize > fileSize - strOffset) return std::nullopt;
    std::vector<std::uint8_t> names;
    if (!ReadAt(in, strOffset, static_cast<std::size_t>(strSize), names)) return std::nullopt;

    for (std::uint64_t i = 1; i < shnum; ++i) {
        const std::uint8_t* h = header(i);
        const std::uint64_t nameAt = Get(h + L.ShName, 4, little);
        if (nameAt >= names.size()) continue;
        const auto* first = reinterpret_cast<const char*>(names.data() + nameAt);
        const auto* last = reinterpret_cast<const char*>(names.data() + names.size());
        // The search stops at the end of the table, so a name lacking its terminator is cut there.
        const std::string_view sectionName(
            first, static_cast<std::size_t>(std::find(first, last, '\0') - first));
        if (sectionName != name) continue;
        // Such a section takes up no bytes in the file, so it is reported with size 0, which
        // VersionSectionSize treats like an absent one.
        if (Get(h + L.ShType, 4, little) == SHT_NOBITS) return TSectionSpan{};
        return TSectionSpan{Get(h + L.ShOffset, L.AddrSize, little),
                            Get(h + L.ShSize, L.AddrSize, little)};
    }
    return std::nullopt;
}

} // namespace

// Builds from the leaves upwards: a parent takes copies of its children, so each node must be
// complete before it is placed in its parent.
TVersionNode VersionTree(const TVersionBlockInfo& info) {
    TVersionNode root;
    root.Key = "VS_VERSION_INFO";
    root.Type = 0;
    auto ms = [](const std::uint16_t v[4]) {
        return (static_cast<std::uint32_t>(v[0]) << 16) | v[1];
    };
    auto ls = [](const std::uint16_t v[4]) {
        return (static_cast<std::uint32_t>(v[2]) << 16) | v[3];
    };
    for (std::uint32_t word :
         {FixedInfoSignature, std::uint32_t{0x00010000}, ms(info.FileVersion), ls(info.FileVersion),
          ms(info.ProductVersion), ls(info.ProductVersion), info.FlagsMask, info.Flags, info.OS,
          info.FileType, info.FileSubtype, info.DateMS, info.DateLS})
        Append32(root.Value, word);

    TVersionNode table;
    table.Key = Hex4(info.Language) + Hex4(info.CodePage);
    table.Type = 1;
    for (const auto& [key, text] : info.Strings)
        table.Children.push_back(TVersionNode{key, 1, TextValue(text), {}});
    TVersionNode strings{"StringFileInfo", 1, {}, {table}};

    TVersionNode translation{"Translation", 0, {}, {}};
    for (std::uint16_t word : {info.Language, info.CodePage}) {
        translation.Value.push_back(static_cast<std::uint8_t>(word & 0xFF));
        translation.Value.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    TVersionNode vars{"VarFileInfo", 1, {}, {translation}};

    root.Children = {strings, vars};
    return root;
}

std::vector<std::uint8_t> SerializeVersionNode(const TVersionNode& node) {
    std::vector<std::uint8_t> out;
    WriteNode(node, out);
    return out;
}

std::vector<std::uint8_t> BuildVersionBlock(const TVersionBlockInfo& info) {
    return SerializeVersionNode(VersionTree(info));
}

std::optional<std::span<const std::uint8_t>> QueryVersionValue(std::span<const std::uint8_t> block,
                                                               const std::string& path) {
    auto node = ParseNode(block, 0, block.size());
    if (!node || !SameKey(node->Key, "VS_VERSION_INFO")) return std::nullopt;
    std::size_t pos = 0;
    while (pos < path.size()) {
        if (path[pos] == '\\') {
            // Separators are skipped wherever they stand, so an empty path also gives the root,
            // and a doubled separator inside a path changes nothing.
            ++pos;
            continue;
        }
        std::size_t end = path.find('\\', pos);
        if (end == std::string::npos) end = path.size();
        node = FindChild(block, *node, std::string_view(path).substr(pos, end - pos));
        if (!node) return std::nullopt;
        pos = end;
    }
    // The span borrows from `block`, so the caller must keep those bytes alive. A text value
    // includes its terminator; a node without a value yields an empty span, not nullopt.
    return block.subspan(node->ValueStart, node->ValueLength);
}

std::int32_t VersionSectionSize(const std::string& fileName, std::uint32_t& handle) {
    handle = 0;
    const auto section = FindElfSection(fileName, VersionSectionName);
    if (!section || section->Size == 0) return 0;
    // The results are narrower than the 64-bit section numbers, so a size or offset that does not
    // fit is reported as 0 rather than truncated.
    if (section->Size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        section->Offset > std::numeric_limits<std::uint32_t>::max())
        return 0;
    handle = static_cast<std::uint32_t>(section->Offset);
    return static_cast<std::int32_t>(section->Size);
}

bool ReadVersionSection(const std::string& fileName, std::uint32_t handle, std::int32_t size,
                        std::vector<std::uint8_t>& buffer) {
    if (size <= 0) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    const std::uint64_t fileSize = FileSize(in);
    // The file is opened anew and may have changed since the size query, so the range is checked
    // against its present size. Comparing `handle` first keeps the subtraction from wrapping.
    if (handle > fileSize || static_cast<std::uint64_t>(size) > fileSize - handle) return false;
    return ReadAt(in, handle, static_cast<std::size_t>(size), buffer);
}

} // namespace aerolune
