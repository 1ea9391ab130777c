// The loopback ISD-Lite server of the download tests and benchmark
// (tests/download/isdserver.py), started on a free port of 127.0.0.1 and
// stopped with the object; and gzip'd ISD-Lite years made in memory.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace aerolune::testing {

// `days` days of hourly ISD-Lite lines from 1 January of `year`.
inline std::string IsdLiteText(int year, int days) {
    std::string text;
    char line[80];
    for (int d = 0; d < days; ++d)
        for (int h = 0; h < 24; ++h) {
            std::snprintf(line, sizeof line, "%4d %02d %02d %02d%6d%6d%6d%6d%6d%6d%6d%6d\n", year, 1 + d / 31,
                          1 + d % 31, h, -56 + h, -89, 10132, 270, 31, 4, -9999, -9999);
            text += line;
        }
    return text;
}

inline std::string Gzip(const std::string& text) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class TIsdServer {
  public:
    // Serves `root`; `rulesJson` scripts answers per path (see the script).
    TIsdServer(const std::filesystem::path& root, const std::string& rulesJson, const std::filesystem::path& work) {
        Log = work / "requests.log";
        const std::filesystem::path rules = work / "rules.json";
        WriteFile(rules, rulesJson.empty() ? "{}" : rulesJson);
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        const std::string python = AEROLUNE_PYTHON3, script = AEROLUNE_ISD_SERVER, r = root.string(), ru = rules.string(), l = Log.string();
        char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()), const_cast<char*>(r.c_str()),
                        const_cast<char*>(ru.c_str()), const_cast<char*>(l.c_str()), nullptr};
        const int rc = posix_spawn(&Pid, python.c_str(), &fa, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            throw std::runtime_error("could not start python3");
        }
        std::string first;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            first += c;
        close(out[0]);
        if (first.rfind("PORT ", 0) != 0) {
            Stop();
            throw std::runtime_error("the test server did not start");
        }
        Url = "http://127.0.0.1:" + first.substr(5);
    }
    ~TIsdServer() { Stop(); }
    TIsdServer(const TIsdServer&) = delete;
    TIsdServer& operator=(const TIsdServer&) = delete;

    // The request paths so far, and the largest number answered at once.
    std::vector<std::string> Requests(int* maxInFlight = nullptr) const {
        std::vector<std::string> paths;
        std::ifstream f(Log);
        std::string path;
        int n = 0;
        if (maxInFlight)
            *maxInFlight = 0;
        while (f >> path >> n) {
            paths.push_back(path);
            if (maxInFlight && n > *maxInFlight)
                *maxInFlight = n;
        }
        return paths;
    }

    std::string Url;

  private:
    void Stop() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
            Pid = -1;
        }
    }
    pid_t Pid = -1;
    std::filesystem::path Log;
};

} // namespace aerolune::testing
