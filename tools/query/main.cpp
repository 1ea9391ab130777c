// aerolune-query: the station searches, the WDV 3.0 import and the daily
// profile of the viewer on the command line, for scripts. Prints the chosen
// station as the text listing, the XML document or a JSON object.
//
// Exit status: 0 found, 1 nothing found, 2 bad usage or unreadable input.

#include "datafolder.h"
#include "dataset.h"
#include "errors.h"
#include "fixedpoint.h"
#include "numconv.h"
#include "output.h"
#include "searchindex.h"
#include "textsplit.h"
#include "units.h"
#include "userstation.h"
#include "weather.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace aerolune;

namespace {

constexpr int ExitFound = 0;
constexpr int ExitNothingFound = 1;
constexpr int ExitFailed = 2;

const char* const HelpText =
    R"(Usage: aerolune-query [--data DIR] [--dataset SET] [--format FORMAT] [--units si|ip]
                      COMMAND [ARGUMENTS]

Runs one station search of the Aerolune viewer over the region files and
prints every value of the chosen station.

Options:
  --data DIR       read the data sets in DIR (default: the folder of this
                   program, or the installed data folder ../share/aerolune
                   beside it)
  --dataset SET    typical (the default: one typical year per station, the
                   region files DIR/Data/region1.csv to region7.csv) or
                   longterm (many years of observations per station,
                   DIR/LongTerm/region1.csv to region7.csv)
  --format FORMAT  text (the default, the viewer's text listing), xml (the
                   viewer's XML document) or json (one object with the same
                   keys and values, reals to one decimal as in the listing,
                   and "values": every value of the station labelled, see
                   below)
  --units si|ip    the units of the JSON numbers: si (degC, m, kPa, m/s,
                   g/kg, kJ/kg, km: the units of the data) or ip (degF, ft,
                   psia, mph, gr/lb, Btu/lb, mi); the JSON object then names
                   them under "Units". The text and XML forms are always SI.
  --help           show this help

Commands:
  wmo NUMBER               the station with this WMO number
                             aerolune-query wmo 105010
  station NAME             the first station of this name (letter case ignored)
                             aerolune-query station "Koln Bonn AP"
  nearest LAT LON          the station nearest to a position in decimal degrees,
                           north and east positive; adds its distance in km
                             aerolune-query nearest 50.9 6.9
  highest-db               the highest extreme maximum dry bulb of all stations
                             aerolune-query highest-db
  lowest-db                the lowest extreme minimum dry bulb of all stations
                             aerolune-query lowest-db
  highest-wb               the highest extreme maximum wet bulb of all stations
                             aerolune-query --format json highest-wb
  lowest-wb                the lowest extreme maximum wet bulb of all stations
                             aerolune-query lowest-wb
                           (as in the viewer, a highest search counts only
                           values above -50, a lowest search values below 50)
  countries REGION         the countries of region 1 to 7, in file order
                             aerolune-query countries 6
  stations REGION COUNTRY  the stations of a country in region 1 to 7
                             aerolune-query stations 6 Germany
  search TEXT              every station whose name, state or province, country
                           or WMO number holds TEXT (letter case and accents
                           ignored), best match first: "WMO TAB station TAB
                           province TAB country" per line
                             aerolune-query search montreal
  import FILE              the station of a WDV 3.0 table file (.tbl)
                             aerolune-query --format xml import station.tbl
  compute FILE             the station computed from a weather file of your own
                           (EPW, .epw.xz, or a .zip with one EPW file inside)
                           by the method of the shipped data; nothing is stored.
                           A WMO number or country the file lacks reads
                           "unknown"
                             aerolune-query --format json compute site.epw
  profile MONTH [COMMAND ARGUMENTS]
                           the hourly dry bulbs and wet bulbs (hours 0 to 23)
                           of the design day of MONTH (1 to 12, a month name,
                           "hot" or "cold") at the station that COMMAND chooses
                           (any command above that chooses a station); without
                           a command, the station the viewer starts on
                             aerolune-query profile 7 wmo 105010
                             aerolune-query profile hot nearest 45.5 -73.6

The JSON of a station holds "values", the 126 values of its region-file row
in row order, each as {"key", "label", "value", "unit"} in the chosen units
(SI without --units), a missing number as null; the keys stay the same from
release to release, so a script finds a value by its key:
  {"key": "dehumidification_hr_1", "label": "Humidity ratio at 1 % dew point",
   "value": 12.3, "unit": "g/kg"}
                             aerolune-query --format json wmo 105010
tools/query/station.schema.json in the source tree describes the object (JSON
Schema, draft 2020-12).

Exit status: 0 found, 1 nothing found, 2 bad usage or unreadable input (with a
one-line message on standard error).
)";

class EUsage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failure that the command reports with its exit status.
class ECommandFailed : public std::runtime_error {
  public:
    ECommandFailed(int status, const std::string& message)
        : std::runtime_error(message), Status(status) {}
    int Status;
};

struct TOptions {
    std::string DataDir; // empty: the folder of the executable
    TDataSet DataSet = TDataSet::dsTypicalYear;
    TFormat Format = TFormat::ftText;
    bool Help = false;
    std::optional<UnitSystem> Units; // set by --units
    std::vector<std::string> Args; // the command and its arguments
};

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnd || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            if (a == "-h" && !optionsEnd)
                o.Help = true;
            else
                o.Args.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "--help") {
            o.Help = true;
        } else if (a == "--units") {
            if (i + 1 >= argc) throw EUsage(a + " needs a value");
            const std::string v = argv[++i];
            o.Units = ParseUnitSystem(v);
            if (!o.Units) throw EUsage("unknown units \"" + v + "\" (si or ip)");
        } else if (a == "--dataset") {
            if (i + 1 >= argc) throw EUsage(a + " needs a value");
            const std::string v = argv[++i];
            const auto set = ParseDataSet(v);
            if (!set) throw EUsage("unknown data set \"" + v + "\" (typical or longterm)");
            o.DataSet = *set;
        } else if (a == "--data" || a == "--format") {
            if (i + 1 >= argc) throw EUsage(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--data") {
                if (v.empty()) throw EUsage("--data needs a folder");
                o.DataDir = v;
            } else if (v == "text") {
                o.Format = TFormat::ftText;
            } else if (v == "xml") {
                o.Format = TFormat::ftXml;
            } else if (v == "json") {
                o.Format = TFormat::ftJson;
            } else {
                throw EUsage("unknown format \"" + v + "\" (text, xml or json)");
            }
        } else {
            throw EUsage("unknown option \"" + a + "\"");
        }
    }
    return o;
}

double NumberArg(const std::string& text, const char* what, double lo, double hi) {
    double v;
    if (!TryStrToFloat(text, v) || v < lo || v > hi)
        throw EUsage(std::string(what) + " \"" + text + "\" is not a number from " +
                     FormatFixed(lo, 0) + " to " + FormatFixed(hi, 0));
    return v;
}

int RegionArg(const std::string& text) {
    int v;
    if (!TryStrToInt(text, v) || v < 1 || v > 7)
        throw EUsage("region \"" + text + "\" is not a number from 1 to 7");
    return v;
}

void NeedArgs(const std::vector<std::string>& args, std::size_t at, std::size_t n,
              const char* usage) {
    if (args.size() - at - 1 != n) throw EUsage(std::string("usage: ") + usage);
}

// The record's text of a searched column as the search compared it: without
// its leading blanks.
bool FoundText(const std::string& field, const std::string& text) {
    return SameTextAscii(TrimControlLeft(field), text);
}

// Runs the station command at args[at]; the record then holds the chosen
// station. Sets distance for "nearest". Throws ECommandFailed when no station
// is chosen.
void ChooseStation(TWeather& w, const std::vector<std::string>& args, std::size_t at,
                   double& distance, bool& hasDistance) {
    const std::string& cmd = args[at];
    hasDistance = false;
    if (cmd == "wmo" || cmd == "station") {
        NeedArgs(args, at, 1, cmd == "wmo" ? "wmo NUMBER" : "station NAME");
        const std::string& text = args[at + 1];
        const bool byWmo = cmd == "wmo";
        const int r = w.FindStation(text, byWmo ? ColumnOf(TRecordField::WMONumber)
                                                : ColumnOf(TRecordField::Station));
        if (r == NoStationChosen || !FoundText(byWmo ? w.WMONumber : w.Station, text))
            throw ECommandFailed(ExitNothingFound, std::string("no station ") +
                                                       (byWmo ? "with WMO number" : "named") +
                                                       " \"" + text + "\"");
    } else if (cmd == "nearest") {
        NeedArgs(args, at, 2, "nearest LAT LON");
        const double lat = NumberArg(args[at + 1], "latitude", -90, 90);
        const double lon = NumberArg(args[at + 2], "longitude", -180, 180);
        if (w.FindNearest(distance, lat, lon) == NoStationChosen)
            throw ECommandFailed(ExitNothingFound, "no region file holds a station");
        hasDistance = true;
    } else if (cmd == "highest-db" || cmd == "lowest-db" || cmd == "highest-wb" ||
               cmd == "lowest-wb") {
        NeedArgs(args, at, 0, cmd.c_str());
        const bool highest = cmd[0] == 'h';
        const int col = cmd == "highest-db"  ? ColumnByKey("extreme_db_max")
                        : cmd == "lowest-db" ? ColumnByKey("extreme_db_min")
                                              : ColumnByKey("extreme_wb_max");
        if (w.FindExtreme(highest ? Greater : Less, col) == NoStationChosen)
            throw ECommandFailed(ExitNothingFound, std::string("no station has a value ") +
                                                       (highest ? "above -50" : "below 50"));
    } else if (cmd == "compute") {
        NeedArgs(args, at, 1, "compute FILE");
        try {
            const auto countries = aerolune::design::LoadCountryTable("Data/countries.csv");
            const aerolune::design::TShippedDivisions divisions("Data/");
            const aerolune::design::TUserStation u =
                aerolune::design::ComputeUserStation(args[at + 1], countries, divisions);
            w.ParseRow(aerolune::design::FormatRow(aerolune::design::ShownRow(u)));
        } catch (const aerolune::design::EInputError& e) {
            throw ECommandFailed(ExitFailed, "\"" + args[at + 1] + "\": " + e.what());
        }
    } else if (cmd == "import") {
        NeedArgs(args, at, 1, "import FILE");
        if (w.ImportWDV(args[at + 1]) != 0)
            throw ECommandFailed(ExitFailed, "\"" + args[at + 1] + "\" is not a WDV 3.0 file");
    } else {
        throw EUsage("unknown command \"" + cmd + "\" (see --help)");
    }
}

constexpr int HotMonthArg = -1;
constexpr int ColdMonthArg = -2;

// Month 0 (January) to 11 from "1".."12" or a month name; HotMonthArg or
// ColdMonthArg for "hot" and "cold".
int MonthArg(const std::string& text) {
    int m;
    if (TryStrToInt(text, m) && m >= 1 && m <= 12) return m - 1;
    for (int i = 1; i <= 12; ++i)
        if (SameTextAscii(text, MonthNames[static_cast<std::size_t>(i)])) return i - 1;
    if (SameTextAscii(text, "hot")) return HotMonthArg;
    if (SameTextAscii(text, "cold")) return ColdMonthArg;
    throw EUsage("month \"" + text + "\" is not 1 to 12, a month name, hot or cold");
}

// The station's hottest or coldest month, 0 to 11.
int StationMonth(const TWeather& w, int monthArg) {
    const int m = monthArg == HotMonthArg ? w.HotMonth : w.ColdMonth;
    if (m < 1 || m > 12)
        throw ECommandFailed(ExitFailed, std::string("the station's ") +
                                             (monthArg == HotMonthArg ? "HotMonth" : "ColdMonth") +
                                             " is " + FormatInt(m) + ", not a month");
    return m - 1;
}

int RunIn(const TOptions& o, const std::vector<std::string>& a, std::ostream& out);

int Run(const TOptions& o, std::ostream& out) {
    const std::vector<std::string>& args = o.Args;
    if (args.empty()) throw EUsage("no command given (see --help)");
    const std::string& cmd = args[0];

    // The station command: the command itself, or the one after "profile MONTH".
    const std::size_t at = cmd == "profile" ? 2 : 0;
    const bool imports = at < args.size() && (args[at] == "import" || args[at] == "compute");

    // A file named on the command line is meant from the folder the program
    // was started in; the region files are read from the data folder.
    std::vector<std::string> a = args;
    if (imports && at + 1 < a.size()) a[at + 1] = fs::absolute(a[at + 1]).string();
    const fs::path dataDir =
        o.DataDir.empty()
            ? fs::path(DataFolderFor(fs::read_symlink("/proc/self/exe").parent_path().string() + "/"))
            : fs::path(o.DataDir);
    std::error_code ec;
    fs::current_path(dataDir, ec);
    if (ec)
        throw ECommandFailed(ExitFailed, "cannot use data folder \"" + dataDir.string() +
                                             "\": " + ec.message());
    ChooseDataSet(o.DataSet);
    if (o.DataSet != TDataSet::dsTypicalYear && !imports) {
        const std::string why = DataSetUnavailable("", o.DataSet);
        if (!why.empty())
            throw ECommandFailed(ExitFailed, std::string("the ") + DataSetKey(o.DataSet) +
                                                 " data set cannot be used: " + why +
                                                 " (data folder \"" + dataDir.string() + "\")");
    }
    try {
        return RunIn(o, a, out);
    } catch (const EInOutError& e) {
        if (imports) throw;
        // Name the folder that the relative region-file path is read from.
        throw ECommandFailed(ExitFailed,
                             std::string(e.what()) + " (data folder \"" + dataDir.string() + "\")");
    }
}

int RunIn(const TOptions& o, const std::vector<std::string>& a, std::ostream& out) {
    const std::string& cmd = a[0];
    TWeather w;
    w.SetRegion(1);
    if (cmd == "countries" || cmd == "stations") {
        if (cmd == "countries")
            NeedArgs(a, 0, 1, "countries REGION");
        else
            NeedArgs(a, 0, 2, "stations REGION COUNTRY");
        w.SetRegion(RegionArg(a[1]));
        std::vector<std::string> list;
        if (cmd == "countries")
            w.ListCountries(list);
        else
            w.ListStations(a[2], list);
        if (list.empty())
            throw ECommandFailed(ExitNothingFound,
                                 cmd == "countries"
                                     ? "no stations in region " + a[1]
                                     : "no stations of \"" + a[2] + "\" in region " + a[1]);
        WriteList(out, o.Format, cmd == "countries" ? "Country" : "Station", list);
        return ExitFound;
    }
    if (cmd == "search") {
        NeedArgs(a, 0, 1, "search TEXT");
        TSearchIndex index;
        index.LoadRegionFiles();
        const auto matches = index.Find(a[1], index.Size());
        if (matches.empty())
            throw ECommandFailed(ExitNothingFound, "no station matches \"" + a[1] + "\"");
        WriteMatches(out, o.Format, matches);
        return ExitFound;
    }
    if (cmd == "profile") {
        if (a.size() < 2) throw EUsage("usage: profile MONTH [COMMAND ARGUMENTS]");
        int month = MonthArg(a[1]);
        double distance;
        bool hasDistance;
        if (a.size() > 2)
            ChooseStation(w, a, 2, distance, hasDistance);
        else
            w.LoadStation(0); // the station the viewer starts on
        if (month < 0) month = StationMonth(w, month);
        TDayProfile db, wb;
        w.DailyProfile(month, db, wb);
        WriteProfile(out, o.Format, w, month, db, wb, o.Units);
        return ExitFound;
    }
    double distance = 0;
    bool hasDistance = false;
    ChooseStation(w, a, 0, distance, hasDistance);
    WriteStation(out, o.Format, w, hasDistance ? &distance : nullptr, o.Units);
    return ExitFound;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const TOptions o = ParseOptions(argc, argv);
        if (o.Help) {
            std::cout << HelpText;
            return ExitFound;
        }
        const int status = Run(o, std::cout);
        std::cout.flush();
        if (!std::cout) throw std::runtime_error("cannot write the output");
        return status;
    } catch (const EUsage& e) {
        std::cerr << "aerolune-query: " << e.what() << "\n";
        return ExitFailed;
    } catch (const ECommandFailed& e) {
        std::cerr << "aerolune-query: " << e.what() << "\n";
        return e.Status;
    } catch (const std::exception& e) {
        std::cerr << "aerolune-query: " << e.what() << "\n";
        return ExitFailed;
    }
}
