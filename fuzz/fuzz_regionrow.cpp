// One region-file row: the row parser, the comma splitter and the field
// reader the searches use, then the exports and the daily profile of the
// record the row gave.
#include "check.h"
#include "textsplit.h"
#include "weather.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace aerolune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string row(reinterpret_cast<const char*>(data), size);

    TWeather w;
    const int result = w.ParseRow(row);
    FUZZ_CHECK(result == 0 || result == 1);

    std::vector<std::string> pieces;
    SplitRow(row, ',', pieces);
    FUZZ_CHECK((result == 0) == (pieces.size() == static_cast<std::size_t>(RowValueCount)));
    FUZZ_CHECK(w.Station == (pieces.size() > 3 ? pieces[3] : std::string()));

    // The pieces put together again give the trimmed row, less a final comma.
    const std::string trimmed = TrimControl(row);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        joined += (i ? "," : "") + pieces[i];
    FUZZ_CHECK(joined == trimmed || joined + "," == trimmed);

    // A search sees column c as the row parser does, less its leading blanks.
    const std::size_t cols = std::min<std::size_t>(pieces.size() + 2, 256);
    for (std::size_t c = 0; c < cols; ++c) {
        const std::string field = GetField(static_cast<int>(c), ',', row);
        const std::string expected = c < pieces.size() ? TrimControlLeft(pieces[c]) : std::string();
        FUZZ_CHECK(field == expected);
    }
    // The tab splitter of the table import must hold up on the same bytes.
    SplitRow(row, '\t', pieces);
    (void)GetField(static_cast<int>(size % 256), '\t', row);

    std::vector<std::string> lines;
    w.ExportText(lines);
    FUZZ_CHECK(!lines.empty());
    w.ExportXML(lines);
    FUZZ_CHECK(!lines.empty());

    TDayProfile db, wb;
    for (int month = 0; month < 12; ++month)
        w.DailyProfile(month, db, wb);
    return 0;
}
