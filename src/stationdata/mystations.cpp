#include "mystations.h"

#include "errors.h"
#include "lineio.h"

#include <filesystem>
#include <utility>

namespace aerolune {

namespace {

// The lines of a file; none when it does not exist.
std::vector<std::string> LinesIfAny(const std::string& fileName) {
    std::vector<std::string> lines;
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return lines;
    TLineReader file(fileName);
    std::string l;
    while (file.ReadLine(l))
        if (!l.empty()) lines.push_back(l);
    return lines;
}

} // namespace

TMyStations::TMyStations(std::string Folder) : FFolder(std::move(Folder)) {}

std::vector<TKeptStation> TMyStations::Load() const {
    const auto rows = LinesIfAny(RowsFile());
    const auto sources = LinesIfAny(SourcesFile());
    std::vector<TKeptStation> list;
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.push_back({rows[i], i < sources.size() ? sources[i] : std::string()});
    return list;
}

void TMyStations::Save(const std::vector<TKeptStation>& List) const {
    std::error_code ec;
    std::filesystem::create_directories(FFolder, ec);
    std::vector<std::string> rows, sources;
    for (const auto& s : List) {
        rows.push_back(s.Row);
        sources.push_back(s.SourceLine);
    }
    SaveLines(SourcesFile(), sources);
    SaveLines(RowsFile(), rows);
}

bool TMyStations::Add(const TKeptStation& Station) {
    auto list = Load();
    for (const auto& s : list)
        if (s.Row == Station.Row) return false;
    list.push_back(Station);
    Save(list);
    return true;
}

void TMyStations::Remove(std::size_t Index) {
    auto list = Load();
    if (Index >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(Index));
    Save(list);
}

} // namespace aerolune
