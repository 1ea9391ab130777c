// Downloads the ISD-Lite year files of one station into the per-user cache:
// BASE/YEAR/USAF-WBAN-YEAR.gz becomes CACHE/YEAR/USAF-WBAN-YEAR.gz.
//
// A file enters the cache only whole and checked: the body is held in memory
// until the transfer has ended and the check has passed, then written to a
// temporary name in the same folder and renamed. A year already in the cache
// is not requested again. A cancelled or failed transfer leaves nothing.
//
// Network policy: HTTPS with certificate and host checks (plain HTTP only
// towards a loopback address); at most MaxConnections transfers at once; a
// redirect is followed only to an address of the same scheme that passes the
// same check, at most MaxRedirects times; a 5xx answer, a time-out, a stall
// and a connection dropped in the middle are tried again up to Retries more
// times, waiting RetryDelayMs, then twice as long each time; a 404 means
// NOAA holds no file for that year. No shell is involved anywhere.
#pragma once

#include "isdbody.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace aerolune::download {

// A request refused before anything was sent: a bad station id, years or
// server address, or a cache folder that cannot be made. A plain sentence.
class EFetchRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Checks a whole downloaded body for a station-year: empty when it may be
// cached, else the reason it was rejected.
using TBodyCheck = std::function<std::string(std::string_view body, int year)>;

struct TFetchProgress {
    int Year = 0;                   // the file this report is about
    std::int64_t FileBytes = 0;     // received of it so far
    std::int64_t FileTotal = 0;     // its size when the server has said it, else 0
    int FilesDone = 0;              // years settled so far (any outcome)
    int FilesTotal = 0;             // years asked for
    std::int64_t BytesReceived = 0; // over all files of this run
};

struct TFetchOptions {
    std::string BaseUrl = DefaultIsdLiteBase;
    std::string CacheDir; // empty: DefaultCacheFolder()
    int MaxConnections = 4;
    int Retries = 3;             // further attempts after a 5xx, time-out or dropped connection
    long RetryDelayMs = 2000;    // before the first retry; doubled for each further one
    long ConnectTimeoutMs = 20000;
    long StallTimeoutMs = 30000; // no byte received for this long ends the attempt
    std::int64_t MaxFileBytes = 16 << 20; // a larger body is refused
    int MaxRedirects = 3;
    TBodyCheck Check;            // empty: CheckIsdLiteBody
    // Called on the calling thread while transfers run and when a year settles.
    std::function<void(const TFetchProgress&)> Progress;
    // Set from any thread to stop at once; the run then returns with the
    // unsettled years marked Cancelled.
    const std::atomic<bool>* Cancel = nullptr;
};

enum class EYearOutcome { Cached, Fetched, Missing, Failed, Cancelled };

// "cached", "fetched", "missing", "failed", "cancelled".
const char* OutcomeName(EYearOutcome o);

struct TYearResult {
    int Year = 0;
    EYearOutcome Outcome = EYearOutcome::Failed;
    std::string Reason; // for Failed (and Missing: the server's answer)
    std::string Path;   // the cached file for Cached and Fetched
    int Attempts = 0;   // requests made for it (redirects not counted)
};

struct TFetchResult {
    std::vector<TYearResult> Years; // one per year asked for, in order
    bool Cancelled = false;
    int Count(EYearOutcome o) const;
};

// The per-user cache folder of ISD-Lite files: $XDG_CACHE_HOME/aerolune/isd-lite,
// or ~/.cache/aerolune/isd-lite. Throws EFetchRefused when neither is known.
std::string DefaultCacheFolder();

// CACHE/YEAR/USAF-WBAN-YEAR.gz; the station must pass IsStationId.
std::string CachedFilePath(const std::string& cacheDir, const std::string& station, int year);

// Downloads the years first..last of `station`. Throws EFetchRefused before
// any request when the station id, the years, the base address or the cache
// folder is not acceptable; every other fault is reported per year.
TFetchResult FetchStation(const std::string& station, int firstYear, int lastYear, const TFetchOptions& options);

// Empties the cache: removes the station-year files (and left-over temporary
// files) of the cache folder's year folders, then the emptied year folders.
// Nothing else is touched. Returns the number of files removed.
int ClearCache(const std::string& cacheDir);

// NOAA's station list, isd-history.csv in the folder above the ISD-Lite one,
// kept in the cache as CACHE/isd-history.csv. The request carries the cached
// copy's time (If-Modified-Since): the file is replaced only when the server
// holds a newer one, and it then takes the server's time. The same network
// policy as above; the body must pass CheckStationListBody.
enum class EListOutcome { Updated, Unchanged, Failed, Cancelled };

struct TStationListResult {
    EListOutcome Outcome = EListOutcome::Failed;
    std::string Path;   // the cached list (Updated, Unchanged)
    std::string Reason; // for Failed
};

// BASE/../isd-history.csv on the server libcurl reads from BASE; empty when
// BASE is no address.
std::string StationListUrl(const std::string& base);

// Throws EFetchRefused like FetchStation for a bad address or cache folder.
TStationListResult FetchStationList(const TFetchOptions& options);

} // namespace aerolune::download
