// Reading a whole input file into memory, plain or xz-compressed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace aerolune::design {

// A fault in one input file; the message names the reason, not the file.
class EInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// No limit on the size of what is read.
inline constexpr std::size_t NoSizeLimit = static_cast<std::size_t>(-1);

// The reason given for content larger than maxSize bytes.
std::string TooLargeReason(std::size_t maxSize);

// The decompressed content of an .xz file; EInputError when it would be
// larger than maxSize bytes.
std::string ReadXzFile(const std::string& fileName, std::size_t maxSize = NoSizeLimit);

// The content of a file; a name ending in ".xz" is decompressed. EInputError
// when the content would be larger than maxSize bytes.
std::string ReadInputFile(const std::string& fileName, std::size_t maxSize = NoSizeLimit);

// The lines of a table file read as ReadInputFile does, line ends ("\n" or
// "\r\n") dropped and blank lines kept, so that lines[i] is line i + 1.
// Unlike ReadInputFile, the EInputError's message names the file.
std::vector<std::string> ReadInputLines(const std::string& fileName,
                                        std::size_t maxSize = NoSizeLimit);

// The decompressed start of an .xz file: at least limit bytes (fewer only
// when the file is shorter), stopping there.
std::string ReadXzHead(const std::string& fileName, std::size_t limit);

// The first bytes of a file (at least that many of an .xz file's content,
// when it has them), decompressed as ReadInputFile does.
std::string ReadInputHead(const std::string& fileName, std::size_t bytes);

} // namespace aerolune::design
