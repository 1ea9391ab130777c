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

// The content of a file; a name ending in ".xz" is decompressed.
std::string ReadInputFile(const std::string& fileName);

} // namespace aerolune::design
