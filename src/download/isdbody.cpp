/*
 * Judges station ids, years, server addresses and downloaded content, and neither sends nor stores
 * anything. The checks that return text give an empty string for acceptance and otherwise the
 * first reason found. Addresses are taken apart by libcurl's own URL parser, and a redirect target
 * goes through the same rules as the base address. A year file is unpacked in memory up to a fixed
 * limit and then checked line by line; the station list is checked as plain text and reuses the
 * station id rule. No state is kept between calls, so they can come in any order.
 */
#include "isdbody.h"

#include "isdlite.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace aerolune::download {

namespace {

// A plain range test does not depend on the locale and accepts negative char values, which
// std::isdigit does not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct TUrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TCurlFree {
    void operator()(char* p) const { curl_free(p); }
};
using TCurlText = std::unique_ptr<char, TCurlFree>;

// One part of a parsed URL, empty when absent.
std::string UrlPart(CURLU* u, CURLUPart part) {
    char* p = nullptr;
    // libcurl reports an absent part with an error code, not with empty text.
    if (curl_url_get(u, part, &p, 0) != CURLUE_OK || p == nullptr)
        return {};
    // The text is allocated by libcurl and must go back through curl_free; the return value is
    // copied before that happens.
    const TCurlText owned(p);
    return owned.get();
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1")
        return true;
    // 127.0.0.0/8. libcurl gives an address written in any of its forms as
    // four plain decimal numbers; a host that only looks like one, such as
    // "127.0.0.08" (no octal number), is a name it would ask a name server for.
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

struct TParsedUrl {
    // Scheme and Host stay empty when the URL does not parse, but are filled when a later rule
    // sets Error.
    std::string Scheme, Host, Error;
};

TParsedUrl ParseUrl(const std::string& url) {
    TParsedUrl r;
    std::unique_ptr<CURLU, TUrlDeleter> u(curl_url());
    // With flags 0 libcurl does not guess a scheme, so "example.org/data" fails here.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        r.Error = "The server address is not a valid URL.";
        return r;
    }
    r.Scheme = UrlPart(u.get(), CURLUPART_SCHEME);
    r.Host = UrlPart(u.get(), CURLUPART_HOST);
    if (!UrlPart(u.get(), CURLUPART_USER).empty() || !UrlPart(u.get(), CURLUPART_PASSWORD).empty())
        r.Error = "The server address may not carry a user name or password.";
    else if (!UrlPart(u.get(), CURLUPART_QUERY).empty() || !UrlPart(u.get(), CURLUPART_FRAGMENT).empty())
        r.Error = "The server address may not carry a query or fragment.";
    else if (r.Scheme == "http" && !IsLoopbackHost(r.Host))
        r.Error = "Plain HTTP is allowed only towards this computer; use an https:// address.";
    else if (r.Scheme != "https" && r.Scheme != "http")
        r.Error = "The server address must start with https://.";
    return r;
}

} // namespace

bool IsStationId(std::string_view id) {
    // The length test comes first so that the fixed positions exist: "725300-94846" is 6 + 1 + 5 =
    // 12 characters.
    if (id.size() != 12 || id[6] != '-')
        return false;
    if (!IsDigit(id[0]) && !(id[0] >= 'A' && id[0] <= 'Z'))
        return false;
    for (std::size_t i = 1; i < id.size(); ++i)
        if (i != 6 && !IsDigit(id[i]))
            return false;
    return true;
}

bool IsIsdYear(int year) { return year >= 1901 && year <= 2099; }

std::string IsdLiteFileName(std::string_view station, int year) {
    return std::string(station) + "-" + std::to_string(year) + ".gz";
}

std::string CheckServerUrl(const std::string& url) { return ParseUrl(url).Error; }

std::string CheckRedirect(const std::string& base, const std::string& url) {
    // A relative target is not resolved against the base, so it fails as an invalid URL.
    const TParsedUrl to = ParseUrl(url);
    if (!to.Error.empty())
        return "Redirected to an address refused: " + to.Error;
    // Any change of scheme is refused, from http to https as well; the host may change. A base
    // that does not parse has an empty scheme, which matches no accepted target.
    if (to.Scheme != ParseUrl(base).Scheme)
        return "Redirected from " + ParseUrl(base).Scheme + " to " + to.Scheme + ": refused.";
    return {};
}

std::string CheckIsdLiteBody(std::string_view body, int year) {
    // Without the casts a signed char holding 0x8b would be negative and never match.
    if (body.size() < 2 || static_cast<unsigned char>(body[0]) != 0x1f ||
        static_cast<unsigned char>(body[1]) != 0x8b)
        return "not a gzip file";
    z_stream z{};
    // Adding 16 makes zlib accept only the gzip wrapper and check its checksum and length.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return "could not start decompression";
    std::string text;
    char buf[1 << 15];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    std::string error;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        const int rc = inflate(&z, Z_NO_FLUSH);
        // The buffer is offered whole each round, so the bytes written are its size less what is
        // left. They are added before rc is examined, so the last piece counts too.
        text.append(buf, sizeof buf - z.avail_out);
        // Tested after each piece, so a small file that expands enormously stops at most one 32 KB
        // buffer past the limit.
        if (text.size() > MaxIsdLiteTextBytes) {
            error = "the file decompresses to more than an ISD-Lite year can hold";
            break;
        }
        if (rc == Z_STREAM_END) {
            if (z.avail_in == 0)
                break;
            // Another gzip member follows.
            if (inflateReset(&z) != Z_OK) {
                error = "could not decompress the file";
                break;
            }
            continue;
        }
        // There is always room for output here, so no progress with no input left means the stream
        // has not reached its end.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            error = "the gzip file is cut short";
            break;
        }
        if (rc != Z_OK) {
            error = "the gzip data are damaged";
            break;
        }
    }
    // Every break above leads here, so the zlib state is freed on failure too.
    inflateEnd(&z);
    if (!error.empty())
        return error;
    if (text.empty())
        return "the file holds no lines";
    std::size_t start = 0;
    long lineNo = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++lineNo;
        const std::string why = design::CheckIsdLiteLine(std::string_view(text).substr(start, end - start), year);
        if (!why.empty())
            return "line " + std::to_string(lineNo) + ": " + why;
        // Steps over the newline; after a last line without one, start passes the end and the loop
        // stops.
        start = end + 1;
    }
    return {};
}

} // namespace aerolune::download

namespace aerolune::download {

namespace {

// The h delimiter is needed because ELEV(M)" contains the characters that would end a plain raw
// string.
constexpr std::string_view StationListHeader =
    R"h("USAF","WBAN","STATION NAME","CTRY","STATE","ICAO","LAT","LON","ELEV(M)","BEGIN","END")h";

// The quoted fields of one list line; empty when the line is not of that form.
std::vector<std::string_view> QuotedFields(std::string_view line) {
    // The views point into the line and are valid only as long as its text.
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] != '"')
            return {};
        const std::size_t end = line.find('"', at + 1);
        if (end == std::string_view::npos)
            return {};
        fields.push_back(line.substr(at + 1, end - at - 1));
        at = end + 1;
        // Only a comma or the line's end may follow a closing quote. In "A","B" the first field
        // closes at 2, the comma at 3 is consumed, and the next field opens at 4. A doubled quote
        // inside a field therefore refuses the line.
        if (at < line.size() && line[at++] != ',')
            return {};
    }
    return fields;
}

template <class F> void ForEachLine(std::string_view text, F f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The callback returns false to end the walk early.
        if (!f(line))
            return;
        start = end + 1;
    }
}

} // namespace

std::string CheckStationListBody(std::string_view text) {
    std::string why;
    long lineNo = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lineNo;
        if (lineNo == 1) {
            if (line != StationListHeader)
                why = "not NOAA's station list (the first line is not its header)";
            return why.empty();
        }
        if (line.empty())
            return true;
        const std::vector<std::string_view> f = QuotedFields(line);
        // The count is tested first, so f[0] and f[1] exist when they are joined.
        if (f.size() != 11 || !IsStationId(std::string(f[0]) + "-" + std::string(f[1])))
            why = "line " + std::to_string(lineNo) + " is not a station of the list";
        return why.empty();
    });
    // Empty text never reaches the callback, so lineNo is still 0 and is caught here with the list
    // that has only a header.
    if (why.empty() && lineNo < 2)
        why = "the station list holds no stations";
    return why;
}

} // namespace aerolune::download
