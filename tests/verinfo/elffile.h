// Writes a minimal ELF file (header, section headers, optional named section)
// so that the version reader can be tried on blocks made by the tests.
#pragma once

#include <elf.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace elftest {

template <class Ehdr, class Shdr>
std::vector<std::uint8_t> MakeElfImage(unsigned char elfClass, const std::string& sectionName,
                                       const std::vector<std::uint8_t>& data) {
    const bool withSection = !sectionName.empty();
    // Section names: "", ".text", sectionName, ".shstrtab".
    std::string names(1, '\0');
    const auto textName = static_cast<std::uint32_t>(names.size());
    names += ".text";
    names += '\0';
    const auto dataName = static_cast<std::uint32_t>(names.size());
    names += sectionName;
    names += '\0';
    const auto strName = static_cast<std::uint32_t>(names.size());
    names += ".shstrtab";
    names += '\0';

    const std::vector<std::uint8_t> code = {0x90, 0x90, 0xC3, 0x00};
    std::vector<std::uint8_t> image(sizeof(Ehdr), 0);
    auto append = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        image.insert(image.end(), b, b + n);
        while (image.size() % 8 != 0)
            image.push_back(0);
    };
    const std::size_t codeAt = image.size();
    append(code.data(), code.size());
    const std::size_t dataAt = image.size();
    if (withSection) append(data.data(), data.size());
    const std::size_t namesAt = image.size();
    append(names.data(), names.size());

    std::vector<Shdr> sections(withSection ? 4 : 3);
    std::memset(sections.data(), 0, sections.size() * sizeof(Shdr));
    std::size_t i = 1;
    sections[i].sh_name = textName;
    sections[i].sh_type = SHT_PROGBITS;
    sections[i].sh_offset = codeAt;
    sections[i].sh_size = code.size();
    ++i;
    if (withSection) {
        sections[i].sh_name = dataName;
        sections[i].sh_type = SHT_PROGBITS;
        sections[i].sh_flags = SHF_ALLOC;
        sections[i].sh_offset = dataAt;
        sections[i].sh_size = data.size();
        ++i;
    }
    sections[i].sh_name = strName;
    sections[i].sh_type = SHT_STRTAB;
    sections[i].sh_offset = namesAt;
    sections[i].sh_size = names.size();

    Ehdr eh;
    std::memset(&eh, 0, sizeof eh);
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = elfClass;
    eh.e_ident[EI_DATA] = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_EXEC;
    eh.e_version = EV_CURRENT;
    eh.e_ehsize = sizeof(Ehdr);
    eh.e_shoff = image.size();
    eh.e_shentsize = sizeof(Shdr);
    eh.e_shnum = static_cast<std::uint16_t>(sections.size());
    eh.e_shstrndx = static_cast<std::uint16_t>(i);
    append(sections.data(), sections.size() * sizeof(Shdr));
    std::memcpy(image.data(), &eh, sizeof eh);
    return image;
}

// An ELF file image of the given class with `data` in section `sectionName`
// (no such section when the name is empty).
inline std::vector<std::uint8_t> ElfImage(const std::string& sectionName,
                                          const std::vector<std::uint8_t>& data,
                                          bool elf32 = false) {
    return elf32 ? MakeElfImage<Elf32_Ehdr, Elf32_Shdr>(ELFCLASS32, sectionName, data)
                 : MakeElfImage<Elf64_Ehdr, Elf64_Shdr>(ELFCLASS64, sectionName, data);
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace elftest

namespace elftest {

// A temporary folder, removed with its files when the object goes.
class TempFolder {
  public:
    TempFolder() {
        char tmpl[] = "/tmp/aerolune-verinfo-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made ? made : "/tmp";
    }
    ~TempFolder() {
        std::error_code ec;
        if (path != "/tmp") std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

} // namespace elftest
