/*
 * Downloads station-year files and the station list with libcurl and keeps accepted bodies in a
 * cache folder. FetchStation drives several transfers from one thread through a multi handle,
 * while FetchStationList performs one request at a time; both prepare it with StartTransfer and
 * judge its end with Settle. During a transfer OnBody and OnProgress collect the body, note an
 * overrun or a stall in the TJob and poll the cancel flag through TRun. Settle turns the curl
 * code, those notes and the HTTP status into a final result, a retry or a redirect. The easy
 * handle must stay open until Settle has read from it.
 */
#include "isdfetch.h"

#include "isdhistory.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

namespace aerolune::download {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

namespace {

// The static local makes the global initialisation run once, even when several threads arrive
// together. Its code is kept, so after a failed start each later call throws as well.
void InitCurlOnce() {
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK)
        throw EFetchRefused("The network library could not be started.");
}

// One station-year and the state of its current attempt.
struct TJob {
    // Points into the caller's result, which must not move while the job is in use.
    TYearResult* Result = nullptr;
    std::string Url;
    int Redirects = 0;
    // Set once the outcome is final; on cancellation it protects finished years from being marked
    // Cancelled.
    bool Settled = false;
    // Earliest start of the next attempt. The default lies at the clock's epoch, so a new job may
    // start at once.
    TClock::time_point NotBefore{};
    // The attempt under way.
    CURL* Easy = nullptr;
    std::string Body;
    bool TooBig = false;
    bool Stalled = false;
    curl_off_t LastBytes = 0;
    // Start of the present silence: set when the attempt begins and again whenever the byte count
    // changes.
    TClock::time_point LastByteAt{};
};

// State shared by the transfers of one call. It holds the options by reference, so they must
// outlive the run.
struct TRun {
    const TFetchOptions& Options;
    TFetchProgress Progress;
    std::int64_t BytesDone = 0; // of transfers already ended
    std::vector<TJob*> Active;

    void Report(int year, std::int64_t fileBytes, std::int64_t fileTotal) {
        if (!Options.Progress)
            return;
        Progress.Year = year;
        Progress.FileBytes = fileBytes;
        Progress.FileTotal = fileTotal;
        // The total is the bytes of ended attempts plus the bodies now held in memory, so an
        // active job's body must not also be in BytesDone when a report goes out.
        std::int64_t running = 0;
        for (const TJob* j : Active)
            running += static_cast<std::int64_t>(j->Body.size());
        Progress.BytesReceived = BytesDone + running;
        Options.Progress(Progress);
    }
    bool Cancelled() const { return Options.Cancel && Options.Cancel->load(); }
};

// What libcurl hands back to both callbacks. It is passed by address and so must stay in place
// until the transfer has ended.
struct TCallbackData {
    TJob* Job;
    TRun* Run;
};

// May be called many times for one body, with a piece of any size. The limit is tested before
// appending, so Body never grows past MaxFileBytes; a body of exactly that size is accepted.
std::size_t OnBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* cb = static_cast<TCallbackData*>(user);
    TJob& job = *cb->Job;
    const std::size_t bytes = size * n;
    if (static_cast<std::int64_t>(job.Body.size() + bytes) > cb->Run->Options.MaxFileBytes) {
        // The flag is needed because the curl code alone would only say that writing failed;
        // Settle looks at it first and names the size limit.
        job.TooBig = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    job.Body.append(data, bytes);
    return bytes;
}

// libcurl calls this regularly even when no data arrives, which is what lets a cancel or a stall
// be noticed on a silent connection. A non-zero return ends the transfer with
// CURLE_ABORTED_BY_CALLBACK; Stalled then tells a stall from a cancel.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* cb = static_cast<TCallbackData*>(user);
    TJob& job = *cb->Job;
    if (cb->Run->Cancelled())
        return 1;
    const auto now = TClock::now();
    // A changed count is compared rather than a larger one, and it restarts the stall clock. Until
    // the first byte the clock runs from StartTransfer, so connecting and waiting for the answer
    // count towards StallTimeoutMs too.
    if (dlnow != job.LastBytes) {
        job.LastBytes = dlnow;
        job.LastByteAt = now;
        cb->Run->Report(job.Result->Year, dlnow, dltotal);
    } else if (now - job.LastByteAt > std::chrono::milliseconds(cb->Run->Options.StallTimeoutMs)) {
        job.Stalled = true;
        return 1;
    }
    return 0;
}

// Writes `body` to `path` through a temporary file in the same folder.
// Returns the reason on failure, leaving nothing behind.
std::string WriteWhole(const fs::path& path, const std::string& body) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        return "could not make the cache folder " + path.parent_path().string() + ": " + ec.message();
    // The same folder means the same file system, which rename needs to replace the target in one
    // step. ClearCache recognises left-over files by this pattern, so the two must change
    // together.
    std::string tmp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X's in place, so from here tmp holds the real name of a newly created
    // file.
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        return "could not write in the cache folder " + path.parent_path().string();
    std::size_t done = 0;
    bool ok = true;
    while (done < body.size()) {
        // write may take fewer bytes than offered, hence the loop that goes on from done.
        const ssize_t w = ::write(fd, body.data() + done, body.size() - done);
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    // Syncing before the rename puts the data on disk before the final name refers to it. The call
    // stands before "&& ok" so that sync and close run even after a failed write, and the
    // descriptor is not leaked.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        fs::rename(tmp, path, ec);
    // ec is still clear here unless the rename failed, because an error in making the folder has
    // already returned.
    if (!ok || ec) {
        ::unlink(tmp.c_str());
        return "could not write the file " + path.string() + " into the cache";
    }
    return {};
}

// Prepares one attempt without starting it; the caller runs the handle and cleans it up. Returns
// null when libcurl gives no handle. The job and cb must stay in place until the transfer has
// ended, as the callbacks use both.
CURL* StartTransfer(TJob& job, TCallbackData& cb, const std::string& protocol, const TFetchOptions& o) {
    CURL* e = curl_easy_init();
    if (!e)
        return nullptr;
    // Clears what the previous attempt left. An old Stalled or TooBig flag would misjudge this
    // one, and an old LastByteAt would count the back-off as silence.
    job.Body.clear();
    job.TooBig = job.Stalled = false;
    job.LastBytes = 0;
    job.LastByteAt = TClock::now();
    curl_easy_setopt(e, CURLOPT_URL, job.Url.c_str());
    // The scheme comes from the first address and is passed again after a redirect, so libcurl
    // itself refuses to leave it.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocol.c_str());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocol.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // redirects are checked and followed here
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host being contacted.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "aerolune");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.ConnectTimeoutMs);
    // Lets libcurl refuse at once when the server announces too large a size; OnBody covers
    // answers that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.MaxFileBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &cb);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &cb);
    // Without this libcurl does not call OnProgress, and neither cancelling nor the stall limit
    // would work.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    return e;
}

// Settled means the outcome is final; Retry asks for a new attempt after a delay, and Redirect for
// one at the new job.Url without a delay.
enum class EAfter { Settled, Retry, Redirect };

// Decides what the ended attempt of `job` means.
EAfter Settle(TJob& job, CURLcode rc, const std::string& cacheDir, const std::string& station,
              const TFetchOptions& o, const TBodyCheck& check, const fs::path& target = {}) {
    // The order of the tests matters: the job's own flags come before the curl code they caused,
    // and the HTTP status is read only once the transfer itself has succeeded.
    TYearResult& r = *job.Result;
    auto fail = [&](std::string why) {
        r.Outcome = EYearOutcome::Failed;
        r.Reason = std::move(why);
        return EAfter::Settled;
    };
    auto transient = [&](const std::string& why) {
        // Attempts already includes the one that just ended. With Retries at 3, attempts 1 to 3
        // lead to a retry and the fourth fails with "tried 4 times".
        if (r.Attempts <= o.Retries)
            return EAfter::Retry;
        return fail(why + " (tried " + std::to_string(r.Attempts) + " times)");
    };
    if (job.TooBig || rc == CURLE_FILESIZE_EXCEEDED)
        return fail("the file is larger than " + std::to_string(o.MaxFileBytes) + " bytes");
    // A stall reaches this point as CURLE_ABORTED_BY_CALLBACK, so the flag has to be tested before
    // the general error below.
    if (job.Stalled || rc == CURLE_OPERATION_TIMEDOUT)
        return transient("the server stopped sending");
    if (rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR || rc == CURLE_GOT_NOTHING ||
        rc == CURLE_SEND_ERROR)
        return transient("the connection broke off in the middle of the file");
    // Other curl errors, such as a refused connection or a bad certificate, are final and not
    // tried again.
    if (rc != CURLE_OK)
        return fail(curl_easy_strerror(rc));

    long status = 0;
    curl_easy_getinfo(job.Easy, CURLINFO_RESPONSE_CODE, &status);
    if (status == 404 || status == 410) {
        r.Outcome = EYearOutcome::Missing;
        r.Reason = "the server holds no file for this year";
        return EAfter::Settled;
    }
    // libcurl has not followed the redirect but reports the absolute address it would have gone
    // to. That address is checked against the present one, so a chain is checked hop by hop.
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(job.Easy, CURLINFO_REDIRECT_URL, &location);
        if (!location)
            return fail("the server answered " + std::to_string(status) + " without a new address");
        const std::string to = location;
        if (const std::string why = CheckRedirect(job.Url, to); !why.empty())
            return fail(why);
        if (job.Redirects >= o.MaxRedirects)
            return fail("more than " + std::to_string(o.MaxRedirects) + " redirects");
        // The count is kept across retries, so the limit holds for the whole job. With
        // MaxRedirects at 3 the fourth redirect fails. A later retry starts from the redirected
        // address, as Url is overwritten.
        ++job.Redirects;
        job.Url = to;
        return EAfter::Redirect;
    }
    if (status >= 500)
        return transient("the server answered " + std::to_string(status));
    // Remaining answers are final: a 403, for example, fails on its first attempt.
    if (status != 200)
        return fail("the server answered " + std::to_string(status));
    if (const std::string why = check(job.Body, r.Year); !why.empty())
        return fail("rejected: " + why);
    // The station list passes its own target; station-years leave it empty and get the path that
    // FetchStation looks up in the cache.
    const fs::path path = target.empty() ? fs::path(CachedFilePath(cacheDir, station, r.Year)) : target;
    if (const std::string why = WriteWhole(path, job.Body); !why.empty())
        return fail(why);
    r.Outcome = EYearOutcome::Fetched;
    r.Path = path.string();
    r.Reason.clear();
    return EAfter::Settled;
}

// The protocol libcurl is allowed for a checked address: its scheme, which
// may be written in capitals.
std::string ProtocolOf(const std::string& url) {
    // Without a colon find gives npos, and min then takes the whole text as the scheme.
    std::string scheme = url.substr(0, std::min(url.find(':'), url.size()));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Anything but https becomes http, so the address must have passed CheckServerUrl first.
    return scheme == "https" ? "https" : "http";
}

} // namespace

const char* OutcomeName(EYearOutcome o) {
    switch (o) {
    case EYearOutcome::Cached:
        return "cached";
    case EYearOutcome::Fetched:
        return "fetched";
    case EYearOutcome::Missing:
        return "missing";
    case EYearOutcome::Failed:
        return "failed";
    case EYearOutcome::Cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when an enumerator is added without a name.
    return "failed";
}

int TFetchResult::Count(EYearOutcome o) const {
    return static_cast<int>(
        std::count_if(Years.begin(), Years.end(), [o](const TYearResult& y) { return y.Outcome == o; }));
}

std::string DefaultCacheFolder() {
    std::string dir = design::IsdCacheFolder();
    if (dir.empty())
        throw EFetchRefused("No cache folder: neither XDG_CACHE_HOME nor HOME is set.");
    return dir;
}

// Only builds the path and does not look at the disk. The cache lookup and the store both use it,
// which is how a fetched year is found again.
std::string CachedFilePath(const std::string& cacheDir, const std::string& station, int year) {
    return (fs::path(cacheDir) / std::to_string(year) / IsdLiteFileName(station, year)).string();
}

// The cache folder of the options (the user's by default), made when it is
// not there yet.
static std::string MakeCacheFolder(const TFetchOptions& o) {
    const std::string cacheDir = o.CacheDir.empty() ? DefaultCacheFolder() : o.CacheDir;
    std::error_code ec;
    fs::create_directories(cacheDir, ec);
    // The directory is tested as well as the error code, so that the callers can rely on a real
    // folder.
    if (ec || !fs::is_directory(cacheDir))
        throw EFetchRefused("The cache folder " + cacheDir + " cannot be made.");
    return cacheDir;
}

// Works in one thread: settles cached years first, then loops over starting, driving and judging
// transfers until nothing waits or runs. The arguments are checked before the cache folder is
// made, so a refused request creates none.
TFetchResult FetchStation(const std::string& station, int firstYear, int lastYear, const TFetchOptions& o) {
    if (!IsStationId(station))
        throw EFetchRefused("\"" + station +
                            "\" is not a station id of the form USAF-WBAN (for example 725650-03017).");
    if (!IsIsdYear(firstYear) || !IsIsdYear(lastYear) || firstYear > lastYear)
        throw EFetchRefused("The years must run from 1901 to 2099, the first not after the last.");
    std::string base = o.BaseUrl;
    // Trailing slashes go because one is added before the year; "BASE/" would otherwise give
    // "BASE//2020".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (const std::string why = CheckServerUrl(base); !why.empty())
        throw EFetchRefused(why);
    if (o.MaxConnections < 1 || o.Retries < 0 || o.MaxFileBytes < 1)
        throw EFetchRefused("The download settings are out of range.");
    const std::string protocol = ProtocolOf(base);
    const std::string cacheDir = MakeCacheFolder(o);
    std::error_code ec;
    InitCurlOnce();
    const TBodyCheck check = o.Check ? o.Check : TBodyCheck(CheckIsdLiteBody);

    TFetchResult result;
    // Both ends count: 2018 to 2020 gives 3 entries. This vector, jobs and callbacks get their
    // full size here and must not grow later, since pointers into them are handed out below.
    result.Years.resize(static_cast<std::size_t>(lastYear - firstYear + 1));
    std::vector<TJob> jobs(result.Years.size());
    std::vector<TCallbackData> callbacks(jobs.size());
    TRun run{o, {}, 0, {}};
    run.Progress.FilesTotal = static_cast<int>(jobs.size());
    std::deque<TJob*> waiting;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TYearResult& r = result.Years[i];
        r.Year = firstYear + static_cast<int>(i);
        jobs[i].Result = &r;
        callbacks[i] = {&jobs[i], &run};
        const std::string cached = CachedFilePath(cacheDir, station, r.Year);
        // An empty file does not count as cached and is requested again.
        if (fs::is_regular_file(cached, ec) && fs::file_size(cached, ec) > 0) {
            r.Outcome = EYearOutcome::Cached;
            r.Path = cached;
            ++run.Progress.FilesDone;
            continue;
        }
        // Cached years keep an empty Url, which the cancel branch uses to tell them apart.
        jobs[i].Url = base + "/" + std::to_string(r.Year) + "/" + IsdLiteFileName(station, r.Year);
        waiting.push_back(&jobs[i]);
    }
    // Reports the years found in the cache before any transfer starts; year 0 stands for no
    // particular file.
    run.Report(0, 0, 0);

    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi)
        throw EFetchRefused("The network library could not be started.");
    // The handle has to leave the multi handle before it is cleaned up, and the job must leave
    // Active so that its body is no longer counted as running.
    auto endTransfer = [&](TJob& job) {
        curl_multi_remove_handle(multi.get(), job.Easy);
        curl_easy_cleanup(job.Easy);
        job.Easy = nullptr;
        run.Active.erase(std::find(run.Active.begin(), run.Active.end(), &job));
    };

    while (!waiting.empty() || !run.Active.empty()) {
        if (run.Cancelled()) {
            while (!run.Active.empty())
                endTransfer(*run.Active.back());
            // Years from the cache and years already settled keep their outcome; those waiting,
            // backing off or under way become Cancelled.
            for (TJob& j : jobs)
                if (!j.Url.empty() && !j.Settled)
                    j.Result->Outcome = EYearOutcome::Cancelled;
            result.Cancelled = true;
            return result;
        }
        // Start what may start: the first waiting jobs whose back-off is over.
        const auto now = TClock::now();
        // A job still in its back-off is stepped over, so it does not hold up the ones behind it.
        // The loop header has no increment because erase already gives the next position.
        for (auto it = waiting.begin();
             it != waiting.end() && static_cast<int>(run.Active.size()) < o.MaxConnections;) {
            TJob& job = **it;
            if (job.NotBefore > now) {
                ++it;
                continue;
            }
            it = waiting.erase(it);
            // The job's distance from the start of jobs is also the index of its callback data.
            job.Easy = StartTransfer(job, callbacks[static_cast<std::size_t>(&job - jobs.data())], protocol, o);
            // Outcome stays at its default, Failed, so only the reason is filled in.
            if (!job.Easy) {
                job.Result->Reason = "the network library could not start a transfer";
                job.Settled = true;
                ++run.Progress.FilesDone;
                continue;
            }
            // Counted before the transfer runs, because Settle compares the number with Retries.
            ++job.Result->Attempts;
            curl_multi_add_handle(multi.get(), job.Easy);
            run.Active.push_back(&job);
        }
        int running = 0;
        curl_multi_perform(multi.get(), &running);
        int queued = 0;
        // One perform call can end several transfers, so the queue is read until it is empty.
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto found = std::find_if(run.Active.begin(), run.Active.end(),
                                      [&](const TJob* j) { return j->Easy == msg->easy_handle; });
            if (found == run.Active.end())
                continue;
            TJob& job = **found;
            // Copied out because the message is no longer valid once endTransfer has removed the
            // handle.
            const CURLcode rc = msg->data.result;
            if (rc == CURLE_ABORTED_BY_CALLBACK && !job.Stalled)
                continue; // cancelled: handled at the top of the loop
            // Must come before endTransfer, since Settle still reads the status from job.Easy and
            // the content from job.Body.
            const EAfter after = Settle(job, rc, cacheDir, station, o, check);
            // Each ended attempt adds its bytes, so a file that broke off and was fetched again
            // counts with both parts.
            run.BytesDone += static_cast<std::int64_t>(job.Body.size());
            endTransfer(job);
            job.Body.clear();
            // Gives the memory back now; otherwise a run over many years could hold each body
            // until it ends.
            job.Body.shrink_to_fit();
            if (after == EAfter::Settled) {
                job.Settled = true;
                ++run.Progress.FilesDone;
                run.Report(job.Result->Year, 0, 0);
                continue;
            }
            job.NotBefore = TClock::now();
            if (after == EAfter::Retry) {
                // With RetryDelayMs at 2000 the waits are 2000, 4000 and 8000 ms after attempts 1,
                // 2 and 3. The shift stops growing at 16.
                const long delay = o.RetryDelayMs << std::min(job.Result->Attempts - 1, 16);
                job.NotBefore += std::chrono::milliseconds(delay);
            } else {
                // Undoes the count, which the next start raises again. NotBefore is the present
                // time, so the new address is asked without a delay.
                --job.Result->Attempts; // a redirect is the same attempt
            }
            waiting.push_back(&job);
        }
        // Sleeps for at most 50 ms or until a connection has something to do. The short limit lets
        // the loop notice a cancel and an ended back-off, also when no transfer is active.
        if (!run.Active.empty() || !waiting.empty())
            curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    return result;
}

// Replaces the last folder of the path: "/a/isd-lite/" loses its slash, then "/isd-lite", and
// becomes "/a/isd-history.csv".
std::string StationListUrl(const std::string& base) {
    // The address as libcurl reads it, so that the list comes from the very
    // server the years come from ("https:///host/x" names the host "host").
    // Empty, and so refused, when it reads none.
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    char* path = nullptr;
    if (!u || curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_get(u.get(), CURLUPART_PATH, &path, 0) != CURLUE_OK || path == nullptr)
        return {};
    std::string folder = path;
    // libcurl allocates the text it returns, so it is copied and then released with curl_free.
    curl_free(path);
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // With no folder left, rfind gives npos and min turns that into 0, so the list is looked for
    // at the root of the server.
    folder.erase(std::min(folder.size(), folder.rfind('/')));
    char* url = nullptr;
    if (curl_url_set(u.get(), CURLUPART_PATH, (folder + "/isd-history.csv").c_str(), 0) != CURLUE_OK ||
        curl_url_get(u.get(), CURLUPART_URL, &url, 0) != CURLUE_OK || url == nullptr)
        return {};
    const std::string list = url;
    curl_free(url);
    return list;
}

// Repeats one blocking request until it is settled, cancelled or unchanged, reusing the job state
// and Settle of the station-years.
TStationListResult FetchStationList(const TFetchOptions& o) {
    const std::string url = StationListUrl(o.BaseUrl);
    if (const std::string why = CheckServerUrl(url); !why.empty())
        throw EFetchRefused(why);
    const std::string cacheDir = MakeCacheFolder(o);
    InitCurlOnce();
    const fs::path path = fs::path(cacheDir) / "isd-history.csv";
    const std::string protocol = ProtocolOf(url);

    TStationListResult result;
    TYearResult attempt; // the request's bookkeeping: Attempts and the reason
    TJob job;
    job.Result = &attempt;
    job.Url = url;
    TRun run{o, {}, 0, {}};
    TCallbackData cb{&job, &run};
    // The cached copy's time, when there is one, for If-Modified-Since.
    struct stat st {};
    // An empty or absent file sends no condition, so the server answers with the full list.
    const bool cached = ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
    for (;;) {
        if (run.Cancelled()) {
            result.Outcome = EListOutcome::Cancelled;
            return result;
        }
        job.Easy = StartTransfer(job, cb, protocol, o);
        if (!job.Easy)
            throw EFetchRefused("The network library could not be started.");
        ++attempt.Attempts;
        if (cached) {
            curl_easy_setopt(job.Easy, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
            curl_easy_setopt(job.Easy, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(st.st_mtime));
        }
        curl_easy_setopt(job.Easy, CURLOPT_FILETIME, 1L);
        const CURLcode rc = curl_easy_perform(job.Easy);
        long status = 0;
        curl_off_t serverTime = -1;
        curl_easy_getinfo(job.Easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(job.Easy, CURLINFO_FILETIME_T, &serverTime);
        // An abort without a stall can only come from the cancel test in OnProgress.
        if (rc == CURLE_ABORTED_BY_CALLBACK && !job.Stalled) {
            curl_easy_cleanup(job.Easy);
            result.Outcome = EListOutcome::Cancelled;
            return result;
        }
        // Has to be caught before Settle, which would take a 304 for a redirect without an address
        // and fail.
        if (rc == CURLE_OK && status == 304) {
            curl_easy_cleanup(job.Easy);
            result.Outcome = EListOutcome::Unchanged;
            result.Path = path.string();
            return result;
        }
        // Anything but a list is judged like a station-year, with the list's check.
        const EAfter after = Settle(job, rc, cacheDir, "", o, [](std::string_view body, int) {
            return CheckStationListBody(body);
        }, path);
        curl_easy_cleanup(job.Easy);
        job.Easy = nullptr;
        if (after == EAfter::Settled) {
            if (attempt.Outcome == EYearOutcome::Missing) {
                result.Reason = "the server holds no station list at " + url;
            } else if (attempt.Outcome == EYearOutcome::Fetched) {
                // The time stays at -1 when the server sends none. Otherwise it becomes the file's
                // modification time, so the next condition compares the server's clock with itself
                // and not with the local one.
                if (serverTime > 0) {
                    const struct timespec times[2] = {{serverTime, 0}, {serverTime, 0}};
                    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
                }
                result.Outcome = EListOutcome::Updated;
                result.Path = path.string();
                return result;
            } else {
                result.Reason = attempt.Reason;
            }
            return result;
        }
        if (after == EAfter::Retry) {
            const auto until = TClock::now() + std::chrono::milliseconds(o.RetryDelayMs << std::min(attempt.Attempts - 1, 16));
            // Sleeps in steps of 20 ms so that a cancel is noticed soon; the top of the loop then
            // returns it.
            while (TClock::now() < until && !run.Cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            --attempt.Attempts; // a redirect is the same attempt
        }
    }
}

// Only year folders are entered, so the station list in the cache folder itself stays. A missing
// folder gives 0.
int ClearCache(const std::string& cacheDir) {
    int removed = 0;
    std::error_code ec;
    if (!fs::is_directory(cacheDir, ec))
        return 0;
    for (const fs::directory_entry& yearDir : fs::directory_iterator(cacheDir, ec)) {
        const std::string year = yearDir.path().filename().string();
        // A year folder's name is exactly four digits; other entries are left alone.
        if (!yearDir.is_directory(ec) || year.size() != 4 ||
            !std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // The paths are collected first so that the folder is not changed while it is being read.
        std::vector<fs::path> ours;
        for (const fs::directory_entry& f : fs::directory_iterator(yearDir.path(), ec)) {
            std::string name = f.path().filename().string();
            if (!f.is_regular_file(ec))
                continue;
            // A temporary file: "." + the final name + ".XXXXXX".
            if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.')
                name = name.substr(1, name.size() - 8);
            // The name must carry its folder's year: in 2020 the suffix is "-2020.gz", 8
            // characters, so with the 12 of the station id the name has 20. A temporary name of 28
            // characters was cut to the same 20 above.
            const std::string suffix = "-" + year + ".gz";
            if (name.size() == 12 + suffix.size() && name.ends_with(suffix) && IsStationId(name.substr(0, 12)))
                ours.push_back(f.path());
        }
        for (const fs::path& p : ours)
            if (fs::remove(p, ec))
                ++removed;
        // Removing a folder that still holds other files fails, and that error is deliberately
        // ignored. Folders are not counted in the result.
        fs::remove(yearDir.path(), ec); // only when empty
    }
    return removed;
}

} // namespace aerolune::download
