// aerolune-databuild fetch / update-stations / clear-cache: NOAA's ISD-Lite
// years of one station and NOAA's station list into the per-user cache, and
// emptying that cache.
#pragma once

#include <ostream>

namespace aerolune::databuild {

extern const char* const FetchUsage;

// argv[0] is the command name ("fetch", "update-stations" or "clear-cache"). Exit status:
// 0 every year cached, fetched or missing at the server; 1 some year failed;
// 2 a bad command line or a request refused before anything was sent.
int RunFetchCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace aerolune::databuild
