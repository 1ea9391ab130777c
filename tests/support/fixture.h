// Small made-up region files for tests. The values are placeholders chosen to
// show faults, not climate data.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testfx {

// One row of 126 values: the given identity columns, and column c (c >= 7)
// holding `base + c / 100.0` so every value is distinct and recognisable.
inline std::string Row(int region, const std::string& country, const std::string& station,
                       const std::string& wmo, double lat = 10.125, double lon = -20.5,
                       double base = 0.0) {
    std::string r = std::to_string(region) + "," + country + ",Prov " + station + "," + station +
                    "," + wmo + "," + std::to_string(lat) + "," + std::to_string(lon);
    for (int c = 7; c < 126; ++c) {
        r += ",";
        if (c == 7 || c == 11 || c == 12 || c == 13)
            r += std::to_string(c == 12 ? 1 : c == 13 ? 7 : c * 10);
        else if (c == 10)
            r += "TZ";
        else
            r += std::to_string(base + c / 100.0);
    }
    return r;
}

// A temporary folder that becomes the current directory while it lives, with
// a Data/ subfolder for region files.
class TempDataDir {
  public:
    TempDataDir() {
        char tmpl[] = "/tmp/aerolune-test-XXXXXX";
        root = mkdtemp(tmpl);
        std::filesystem::create_directories(root / "Data");
        old = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::current_path(old, ec);
        std::filesystem::remove_all(root, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // Writes Data/region<N>.csv from raw text.
    void WriteRaw(int region, const std::string& text) const {
        std::ofstream(root / "Data" / ("region" + std::to_string(region) + ".csv"),
                      std::ios::binary)
            << text;
    }
    // Writes the rows, each ended by CR LF.
    void WriteRegion(int region, const std::vector<std::string>& rows) const {
        std::string text;
        for (const auto& r : rows)
            text += r + "\r\n";
        WriteRaw(region, text);
    }
    // n stations named R<region>S<i> with WMO numbers <region>000<i>.
    void WriteStations(int region, int n) const {
        std::vector<std::string> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back(Row(region, "C" + std::to_string(region),
                               "R" + std::to_string(region) + "S" + std::to_string(i),
                               std::to_string(region) + "000" + std::to_string(i)));
        WriteRegion(region, rows);
    }
    std::filesystem::path root;

  private:
    std::filesystem::path old;
};

} // namespace testfx
