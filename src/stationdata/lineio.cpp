#include "lineio.h"

#include "errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace aerolune {

std::string OpenErrorMessage(const std::string& fileName, int err) {
    return "Cannot open file \"" + fileName + "\". " + std::strerror(err);
}

TLineReader::TLineReader(const std::string& fileName) : FFileName(fileName) {
    FFile = std::fopen(fileName.c_str(), "rb");
    if (!FFile) throw EInOutError(OpenErrorMessage(fileName, errno));
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec)) {
        std::fclose(FFile);
        FFile = nullptr;
        throw EInOutError(OpenErrorMessage(fileName, EISDIR));
    }
}

TLineReader::~TLineReader() {
    Close();
    std::free(FBuffer);
}

void TLineReader::Close() {
    if (FFile) {
        std::fclose(FFile);
        FFile = nullptr;
    }
}

bool TLineReader::Eof() {
    if (!FFile) return true;
    const int c = std::getc(FFile);
    if (c == EOF) return true;
    std::ungetc(c, FFile);
    return false;
}

bool TLineReader::ReadLine(std::string& line) {
    line.clear();
    if (!FFile) return false;
    // A line at a time, not a character: region files are read through on
    // every step from station to station.
    const ssize_t read = ::getline(&FBuffer, &FCapacity, FFile);
    if (read < 0) {
        if (std::ferror(FFile))
            throw EInOutError("Cannot read file \"" + FFileName + "\". " + std::strerror(errno));
        return false;
    }
    std::size_t length = static_cast<std::size_t>(read);
    if (length > 0 && FBuffer[length - 1] == '\n') --length;
    if (length > 0 && FBuffer[length - 1] == '\r') --length;
    line.assign(FBuffer, length);
    return true;
}

void SaveLines(const std::string& fileName, const std::vector<std::string>& lines) {
    auto fail = [&](int err) {
        throw EInOutError("Cannot create file \"" + fileName + "\". " + std::strerror(err));
    };
    const std::string temp = fileName + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) fail(errno);
    bool ok = true;
    for (const auto& l : lines) {
        if (std::fwrite(l.data(), 1, l.size(), f) != l.size() ||
            std::fwrite("\r\n", 1, 2, f) != 2) {
            ok = false;
            break;
        }
    }
    int err = errno;
    if (std::fflush(f) != 0) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(temp.c_str(), fileName.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(temp.c_str());
        fail(err);
    }
}

std::string ReadWholeFile(const std::string& fileName) {
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec))
        throw EInOutError(OpenErrorMessage(fileName, EISDIR));
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInOutError(OpenErrorMessage(fileName, errno ? errno : ENOENT));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw EInOutError(OpenErrorMessage(fileName, EIO));
    return ss.str();
}

} // namespace aerolune
