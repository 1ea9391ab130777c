// Reading a whole input file into memory, plain or xz-compressed.
#pragma once

#include <stdexcept>
#include <string>

namespace aerolune::design {

// A fault in one input file; the message names the reason, not the file.
class EInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The decompressed content of an .xz file.
std::string ReadXzFile(const std::string& fileName);

// The decompressed start of an .xz file: at least limit bytes (fewer only
// when the file is shorter), stopping there.
std::string ReadXzHead(const std::string& fileName, std::size_t limit);

// The first bytes of a file (at least that many of an .xz file's content,
// when it has them), decompressed as ReadInputFile does.
std::string ReadInputHead(const std::string& fileName, std::size_t bytes);

// The content of a file; a name ending in ".xz" is decompressed.
std::string ReadInputFile(const std::string& fileName);

} // namespace aerolune::design
