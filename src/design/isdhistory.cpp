/*
 * Picks the station list to use, the shipped one or a cached one, by which holds the later END
 * date. IsdHistoryFile builds both paths and PickIsdHistory reads the files to compare them. A
 * cached list that is absent, unreadable, undated or wrongly headed loses to the shipped one.
 */
#include "isdhistory.h"

#include "inputfile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace aerolune::design {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ListHeaderStart = R"("USAF","WBAN","STATION NAME")";

// The END field of a list line: the last of its eleven quoted fields, when
// it is eight digits.
std::string_view EndField(std::string_view line) {
    // The eleven characters are the comma, the opening quote, eight digits and the closing quote;
    // checking the length first keeps the positions below inside the line.
    if (line.size() < 11 || line.back() != '"') return {};
    const std::string_view end = line.substr(line.size() - 10, 10);
    if (end.front() != '"' || line[line.size() - 11] != ',') return {};
    const std::string_view date = end.substr(1, 8);
    for (const char c : date)
        if (c < '0' || c > '9') return {};
    return date;
}

} // namespace

std::string IsdCacheFolder() {
    // Only an absolute path counts; an empty or relative value falls through to HOME, and without
    // either the result is empty, meaning no cache.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/aerolune/isd-lite";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/aerolune/isd-lite";
    return {};
}

std::string CachedIsdHistoryFile() {
    const std::string dir = IsdCacheFolder();
    return dir.empty() ? std::string() : (fs::path(dir) / "isd-history.csv").string();
}

std::string ShippedIsdHistoryFile(const std::string& appDir) {
    return (fs::path(appDir) / "ISD" / "isd-history.csv.xz").string();
}

std::string LatestEndDate(std::string_view text) {
    std::string_view latest;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t eol = text.find('\n', start);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(start, eol - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view end = EndField(line);
        // Eight-digit dates with the year first sort as text in time order, and the empty view of
        // a line without a date is below them all.
        if (end > latest) latest = end;
        start = eol + 1;
    }
    return std::string(latest);
}

std::string PickIsdHistory(const std::string& shippedFile, const std::string& cachedFile) {
    // With an error code the check reports failure as false instead of throwing.
    std::error_code ec;
    if (cachedFile.empty() || !fs::is_regular_file(cachedFile, ec)) return shippedFile;
    std::string cached;
    try {
        cached = ReadInputFile(cachedFile);
    } catch (const EInputError&) {
        return shippedFile;
    }
    // A text shorter than the header simply compares unequal.
    if (cached.compare(0, ListHeaderStart.size(), ListHeaderStart) != 0) return shippedFile;
    const std::string cachedDate = LatestEndDate(cached);
    if (cachedDate.empty()) return shippedFile;
    try {
        // A tie keeps the shipped list, while a shipped list without dates yields an empty string
        // and loses.
        return cachedDate > LatestEndDate(ReadInputFile(shippedFile)) ? cachedFile : shippedFile;
    } catch (const EInputError&) {
        return cachedFile; // no shipped list to read: the cached one is all there is
    }
}

std::string IsdHistoryFile(const std::string& appDir) {
    return PickIsdHistory(ShippedIsdHistoryFile(appDir), CachedIsdHistoryFile());
}

} // namespace aerolune::design
