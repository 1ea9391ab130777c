// Reading a text file line by line (lines end in CR LF or LF), and writing
// one with CR LF after every line through a temporary file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace aerolune {

class TLineReader {
  public:
    // Opens the file; throws EInOutError naming the file and the cause.
    explicit TLineReader(const std::string& fileName);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // Reads the next line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    // True when no line is left.
    bool Eof();
    void Close();

  private:
    std::string FFileName;
    std::FILE* FFile = nullptr;
    // The line being read, grown as getline needs.
    char* FBuffer = nullptr;
    std::size_t FCapacity = 0;
};

// The whole file as it is. Throws EInOutError "Cannot open file "<name>".
// <cause>" when it cannot be read (a folder included).
std::string ReadWholeFile(const std::string& fileName);

// "Cannot open file "<name>". <cause>" for the current errno.
std::string OpenErrorMessage(const std::string& fileName, int err);

// Writes the lines, each followed by CR LF, to a temporary file beside
// fileName and renames it into place, so an existing file is never left
// truncated. Throws EInOutError "Cannot create file "<name>". <cause>".
void SaveLines(const std::string& fileName, const std::vector<std::string>& lines);

} // namespace aerolune
