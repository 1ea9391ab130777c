// A downloaded body as the ISD-Lite cache check judges it, NOAA's station
// list as its check judges it, and the server addresses (a redirect's target
// comes from the server) as the address check judges them.
//
// The input serves as a body as it is, as the text inside a gzip body made
// here (so that the fuzzer reaches the lines), as a station list, and, when
// short, as an address, or as a first address and a redirect's target on
// its first and further lines.
#include "check.h"
#include "isdbody.h"
#include "isdfetch.h"
#include "isdhistory.h"
#include "isdlite.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using namespace aerolune::download;
using aerolune::design::CheckIsdLiteLine;
using aerolune::design::LatestEndDate;

namespace {

constexpr int Year = 2005;

std::string Gzip(std::string_view text) {
    z_stream z{};
    FUZZ_CHECK(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    FUZZ_CHECK(deflate(&z, Z_FINISH) == Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Every line of the text (a last line end ends the last line) is an
// ISD-Lite line of the year.
bool AllLinesOfYear(std::string_view text) {
    if (text.empty()) return false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (!CheckIsdLiteLine(text.substr(0, end), Year).empty()) return false;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return true;
}

// The scheme and host libcurl takes from an address, as it would connect.
struct TAddress {
    std::string Scheme, Host;
};

TAddress AddressOf(const std::string& url) {
    TAddress a;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    FUZZ_CHECK(u && curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK);
    for (auto [part, text] : {std::pair{CURLUPART_SCHEME, &a.Scheme}, {CURLUPART_HOST, &a.Host}}) {
        char* p = nullptr;
        if (curl_url_get(u.get(), part, &p, 0) == CURLUE_OK && p) *text = p;
        curl_free(p);
    }
    return a;
}

// An accepted address is HTTPS, or plain HTTP to this computer: a host
// libcurl reaches without asking a name server.
void CheckAccepted(const std::string& url) {
    const TAddress a = AddressOf(url);
    FUZZ_CHECK(a.Scheme == "https" || a.Scheme == "http");
    if (a.Scheme == "http") {
        in_addr v4{};
        FUZZ_CHECK(
            a.Host == "localhost" || a.Host == "[::1]" ||
            (inet_pton(AF_INET, a.Host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127));
    }
}

void CheckAddresses(std::string_view input) {
    const std::string url(input);
    if (CheckServerUrl(url).empty()) {
        CheckAccepted(url);
        // The station list comes from the same server.
        const std::string list = StationListUrl(url);
        if (CheckServerUrl(list).empty()) FUZZ_CHECK(AddressOf(list).Host == AddressOf(url).Host);
    }
    const std::size_t cut = input.find('\n');
    if (cut == std::string_view::npos) return;
    const std::string base(input.substr(0, cut)), to(input.substr(cut + 1));
    if (CheckRedirect(base, to).empty()) {
        CheckAccepted(to);
        FUZZ_CHECK(AddressOf(base).Scheme == AddressOf(to).Scheme);
    }
}

// The input as the decompressed text of a year file, as the reader takes it:
// every hour kept is of the year, on a real date, after the one before; a
// value is missing (NaN) or finite; every error names the file and a line of
// the text (0 for the file as a whole); no line gives both an hour and an
// error unless the error is about that hour's duplicate.
void CheckReader(std::string_view text) {
    aerolune::design::TIsdYear y;
    aerolune::design::ParseIsdLiteText(std::string(text), "fuzz-00000-2005.gz", Year, y);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    long previous = -1;
    for (const auto& h : y.Hours) {
        FUZZ_CHECK(h.Year == Year && h.Hour >= 0 && h.Hour <= 23);
        int yy = 0, mm = 0, dd = 0;
        const long day = aerolune::design::DaysFromCivil(h.Year, h.Month, h.Day);
        aerolune::design::CivilFromDays(day, yy, mm, dd);
        FUZZ_CHECK(yy == h.Year && mm == h.Month && dd == h.Day);
        const long at = day * 24 + h.Hour;
        FUZZ_CHECK(at > previous);
        previous = at;
        for (double v : {h.DryBulb, h.DewPoint, h.WindDir, h.WindSpeed})
            FUZZ_CHECK(std::isnan(v) || std::isfinite(v));
    }
    FUZZ_CHECK(static_cast<long>(y.Hours.size()) <= lines);
    for (const auto& e : y.Errors) {
        FUZZ_CHECK(e.File == "fuzz-00000-2005.gz" && e.Line >= 0 && e.Line <= lines);
        FUZZ_CHECK(!e.Reason.empty() && e.Message().find(e.File) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::string why = CheckIsdLiteBody(body, Year);
    // Accepted only as gzip; a reason is always a sentence.
    FUZZ_CHECK(why.empty() ? size >= 18 && data[0] == 0x1f && data[1] == 0x8b : why.size() > 3);

    // The input as the text of a gzip body: accepted exactly when all its
    // lines are lines of the year, and only whole: cut short or followed by
    // anything it is refused. Two members make one text.
    const std::string gz = Gzip(body);
    const bool good = AllLinesOfYear(body);
    FUZZ_CHECK(CheckIsdLiteBody(gz, Year).empty() == good);
    FUZZ_CHECK(!CheckIsdLiteBody(gz.substr(0, gz.size() - 1 - size % 8), Year).empty());
    FUZZ_CHECK(!CheckIsdLiteBody(gz + static_cast<char>(size), Year).empty());
    if (good && body.back() == '\n') FUZZ_CHECK(CheckIsdLiteBody(gz + gz, Year).empty());

    // A station list that passes starts with the list's header; its latest
    // date is one of eight digits.
    if (CheckStationListBody(body).empty()) FUZZ_CHECK(body.substr(0, 8) == R"("USAF",")");
    const std::string latest = LatestEndDate(body);
    FUZZ_CHECK(latest.empty() ||
               (latest.size() == 8 && std::all_of(latest.begin(), latest.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; })));

    if (size <= 2048) {
        CheckAddresses(body);
        const bool ok = CheckIsdLiteLine(body, Year).empty();
        FUZZ_CHECK(!ok || ((size == 61 || (size == 62 && body.back() == '\r')) &&
                           body.compare(0, 4, "2005") == 0));
    }
    CheckReader(body);
    return 0;
}
