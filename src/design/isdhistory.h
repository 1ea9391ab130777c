// Which copy of NOAA's station list (isd-history.csv) the program reads: the
// one shipped in the data folder (ISD/isd-history.csv.xz), or the one
// `aerolune-databuild update-stations` keeps in the user's cache when that is
// newer. The viewer, the query tool and the builder all ask here.
#pragma once

#include <string>
#include <string_view>

namespace aerolune::design {

// The per-user cache folder of NOAA's files: $XDG_CACHE_HOME/aerolune/isd-lite,
// else ~/.cache/aerolune/isd-lite (a relative XDG_CACHE_HOME is passed over,
// as the XDG rules say); empty when neither variable is set.
std::string IsdCacheFolder();

// The station list kept in that folder: CACHE/isd-history.csv; empty when
// there is no cache folder.
std::string CachedIsdHistoryFile();

// The shipped station list of a data folder: APPDIR/ISD/isd-history.csv.xz.
std::string ShippedIsdHistoryFile(const std::string& appDir);

// The latest END date ("YYYYMMDD") of a station list's lines, or "" when
// none: of two lists, the one with the later date is the newer.
std::string LatestEndDate(std::string_view text);

// The list to read of the two: cachedFile when it exists, reads as NOAA's
// list and is newer than shippedFile (or shippedFile cannot be read); else
// shippedFile. Reads both only when the cached one exists.
std::string PickIsdHistory(const std::string& shippedFile, const std::string& cachedFile);

// PickIsdHistory of appDir's shipped list and the user's cached one.
std::string IsdHistoryFile(const std::string& appDir);

} // namespace aerolune::design
