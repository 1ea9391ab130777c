/*
 * Loads files into strings, choosing by the name's ending between a plain read and xz decoding.
 * Whole-file and head reads of xz content share one decode loop with two separate bounds: limit
 * ends it early with success, maxSize ends it with an error. Reasons are thrown as EInputError
 * without the file name, which ReadInputLines adds before it splits the text.
 */
#include "inputfile.h"

#include <lzma.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace aerolune::design {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets the null of a
// failed open.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const std::string& fileName) {
    FilePtr f(std::fopen(fileName.c_str(), "rb"));
    if (!f) throw EInputError(std::string("cannot open: ") + std::strerror(errno));
    return f;
}

std::string ReadPlain(const std::string& fileName, std::size_t maxSize) {
    FilePtr f = OpenForReading(fileName);
    std::string text;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        // The text never grows past maxSize, so the subtraction cannot wrap; adding the sizes
        // instead could overflow with NoSizeLimit.
        if (n > maxSize - text.size()) throw EInputError(TooLargeReason(maxSize));
        text.append(buf, n);
    }
    if (std::ferror(f.get())) throw EInputError(std::string("read error: ") + std::strerror(errno));
    return text;
}

const char* LzmaReason(lzma_ret r) {
    switch (r) {
    case LZMA_MEM_ERROR:
        return "out of memory";
    case LZMA_FORMAT_ERROR:
        return "not in xz format";
    case LZMA_OPTIONS_ERROR:
        return "unsupported xz options";
    case LZMA_DATA_ERROR:
        return "compressed data are corrupt";
    case LZMA_BUF_ERROR:
        return "compressed data are truncated";
    default:
        return "xz decoder error";
    }
}

} // namespace

std::string TooLargeReason(std::size_t maxSize) {
    // The shift drops any part of a megabyte (2^20 bytes), so a limit below one is reported as 0
    // MB.
    return "larger than " + std::to_string(maxSize >> 20) + " MB, too large for a weather file";
}

namespace {

// The content of an .xz file, stopping once limit bytes are out; more than
// maxSize bytes is an error.
std::string ReadXz(const std::string& fileName, std::size_t limit, std::size_t maxSize) {
    FilePtr f = OpenForReading(fileName);
    lzma_stream strm = LZMA_STREAM_INIT;
    // UINT64_MAX lifts the decoder's memory limit. LZMA_CONCATENATED accepts several xz streams in
    // one file, and then the end is reported only once LZMA_FINISH has been passed.
    lzma_ret r = lzma_stream_decoder(&strm, UINT64_MAX, LZMA_CONCATENATED);
    if (r != LZMA_OK) throw EInputError(LzmaReason(r));
    // Set up only after the decoder has started; it frees the decoder's memory on every return and
    // throw below.
    std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&strm, lzma_end);

    std::vector<uint8_t> in(1 << 16);
    std::string out;
    std::vector<uint8_t> chunk(1 << 18);
    lzma_action action = LZMA_RUN;
    strm.avail_in = 0;
    for (;;) {
        // Input is refilled only when used up. The read that meets the end of the file switches to
        // LZMA_FINISH, after which nothing more is read.
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            strm.next_in = in.data();
            strm.avail_in = std::fread(in.data(), 1, in.size(), f.get());
            if (std::ferror(f.get()))
                throw EInputError(std::string("read error: ") + std::strerror(errno));
            if (std::feof(f.get())) action = LZMA_FINISH;
        }
        strm.next_out = chunk.data();
        strm.avail_out = chunk.size();
        r = lzma_code(&strm, action);
        // Tested before appending, so out stays within maxSize and the subtraction cannot wrap.
        if (chunk.size() - strm.avail_out > maxSize - out.size())
            throw EInputError(TooLargeReason(maxSize));
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - strm.avail_out);
        // The limit is tested after a whole chunk, so up to 256 KB less one byte may come on top
        // of it. It is also tested before the decoder's error, so damage beyond the wanted start
        // does not fail a head read.
        if (r == LZMA_STREAM_END || out.size() >= limit) return out;
        if (r != LZMA_OK) throw EInputError(LzmaReason(r));
    }
}

} // namespace

std::string ReadXzFile(const std::string& fileName, std::size_t maxSize) {
    return ReadXz(fileName, std::string::npos, maxSize);
}

std::string ReadXzHead(const std::string& fileName, std::size_t limit) {
    return ReadXz(fileName, limit, NoSizeLimit);
}

std::string ReadInputHead(const std::string& fileName, std::size_t bytes) {
    const std::string ext = ".xz";
    if (fileName.size() > ext.size() &&
        fileName.compare(fileName.size() - ext.size(), ext.size(), ext) == 0)
        return ReadXzHead(fileName, bytes);
    FilePtr f = OpenForReading(fileName);
    std::string text(bytes, '\0');
    // A file shorter than the request leaves padding zeros, which the resize to the bytes read
    // cuts off.
    text.resize(std::fread(text.data(), 1, bytes, f.get()));
    return text;
}

std::string ReadInputFile(const std::string& fileName, std::size_t maxSize) {
    const std::string ext = ".xz";
    // The name must be longer than the ending, so a file called just ".xz" is read as plain.
    if (fileName.size() > ext.size() &&
        fileName.compare(fileName.size() - ext.size(), ext.size(), ext) == 0)
        return ReadXzFile(fileName, maxSize);
    return ReadPlain(fileName, maxSize);
}

std::vector<std::string> ReadInputLines(const std::string& fileName, std::size_t maxSize) {
    std::string text;
    try {
        text = ReadInputFile(fileName, maxSize);
    } catch (const EInputError& e) {
        throw EInputError(fileName + ": " + e.what());
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        // Drops one carriage return at most, and only from within this line.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    return lines;
}

} // namespace aerolune::design
