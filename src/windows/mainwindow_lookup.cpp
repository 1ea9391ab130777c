// The lookups of the "Place Name", "Lat/Long" and "WMO Number" tabs.
#include "mainwindow.h"

#include "dataset.h"
#include "errors.h"
#include "fixedpoint.h"
#include "folders.h"
#include "globals.h"
#include "inifile.h"
#include "lineio.h"
#include "numconv.h"
#include "reporttools.h"
#include "searchindex.h"
#include "selectfromlist.h"
#include "textsplit.h"
#include "uiseams.h"
#include "units.h"
#include "weather.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

using aerolune::FromBytes;
using aerolune::RunCommand;
using aerolune::ToBytes;

namespace {

const char* const CountryCodeFile = "Places/country_iso_codes.ini";

// The entries of the section "codes", in file order, as (code, country name).
std::vector<std::pair<std::string, std::string>> CountryCodes() {
    std::vector<std::pair<std::string, std::string>> entries;
    const aerolune::TIniFile ini(aerolune::AppFolder + aerolune::DataPath(CountryCodeFile));
    for (const auto& line : ini.ReadSectionValues("codes")) {
        const auto eq = line.find('=');
        entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return entries;
}

// A country code names a file in the Places folder, so it may hold only
// letters, digits, "-" and "_"; anything else could reach outside that folder.
bool IsSafeCode(const std::string& code) {
    if (code.empty()) return false;
    for (char c : code) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

double ToReal(const QString& text) {
    double v = 0;
    const std::string bytes = ToBytes(text);
    if (!aerolune::TryStrToFloat(bytes, v))
        throw aerolune::EConvertError("'" + bytes + "' is not a valid floating point value");
    return v;
}

// The name of a place: its line before the first comma; none without a comma.
std::string PlaceName(const std::string& line) {
    const auto comma = line.find(',');
    return comma == std::string::npos ? std::string() : line.substr(0, comma);
}

// The texts of the place list, one per line of a places file: the name, and
// where another line holds the same name (letter case aside) the name with
// its first-level division, "Aach (Rheinland-Pfalz)"; where that too is
// shared, with the position as well, "Zeitz (Saxony-Anhalt, 51.05, 12.14)".
QStringList PlaceListTexts(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> fields;
    std::unordered_map<std::string, int> names, divisions;
    auto key = [](const std::string& s) { return FromBytes(s).toCaseFolded().toStdString(); };
    for (const auto& line : lines) {
        fields.push_back(aerolune::SplitString(line, ','));
        const auto& f = fields.back();
        const std::string name = key(PlaceName(line));
        ++names[name];
        ++divisions[name + '\n' + (f.size() > 1 ? key(f[1]) : std::string())];
    }
    QStringList texts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string name = PlaceName(lines[i]);
        const auto& f = fields[i];
        QString text = FromBytes(name);
        if (names[key(name)] > 1 && f.size() > 1) {
            QString detail = FromBytes(f[1]);
            if (divisions[key(name) + '\n' + key(f[1])] > 1 && f.size() > 3)
                detail += QStringLiteral(", %1, %2").arg(FromBytes(f[2]), FromBytes(f[3]));
            text += QStringLiteral(" (%1)").arg(detail);
        }
        texts << text;
    }
    return texts;
}

// The order of a pick list: by name, letter case and accents aside ("Ålesund"
// among the A), equal names in file order. Gives the rows of texts in that
// order.
std::vector<int> ByName(const QStringList& texts) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& t : texts)
        keys.push_back(aerolune::FoldForSearch(t.toStdString()));
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    return order;
}

// The position in order of the first row whose text equals text, letter case
// and accents aside; -1 for none.
int PositionOf(const std::vector<int>& order, const QStringList& texts, const QString& text) {
    const std::string key = aerolune::FoldForSearch(text.toStdString());
    if (key.empty()) return -1;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (aerolune::FoldForSearch(texts[order[i]].toStdString()) == key)
            return static_cast<int>(i);
    return -1;
}

// The position in order of the place nearest to a position, by the places'
// third and fourth fields; -1 when no line has a position.
int NearestPlace(const std::vector<int>& order, const std::vector<std::vector<std::string>>& fields,
                 double latitude, double longitude) {
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& f = fields[static_cast<std::size_t>(order[i])];
        double lat = 0, lon = 0;
        if (f.size() < 4 || !aerolune::TryStrToFloat(f[2], lat) ||
            !aerolune::TryStrToFloat(f[3], lon))
            continue;
        const double d = aerolune::GreatCircleKm(latitude, longitude, lat, lon);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

void TMainWindow::pickPlaceCountry() {
    RunCommand(this, [this] {
        QStringList names;
        for (const auto& [code, name] : CountryCodes())
            names << FromBytes(name);
        const std::vector<int> order = ByName(names);
        auto dialog = std::make_unique<TSelectFromList>(this);
        dialog->setWindowTitle(QStringLiteral("Select a country"));
        dialog->ClearItems();
        for (int row : order)
            dialog->AddItem(names[row]);
        dialog->OpenAt(PositionOf(order, names, placeCountryEdit->text()));
        if (dialog->ShowModal() == TSelectFromList::mrOk) {
            ShowText(placeCountryEdit, dialog->SelectedText());
            ShowText(placeNameEdit, QString());
        }
    });
}

void TMainWindow::pickPlace() {
    RunCommand(this, [this] {
        const std::string country = ToBytes(placeCountryEdit->text());
        std::string placesFile;
        for (const auto& [code, name] : CountryCodes()) {
            if (aerolune::SameTextAscii(name, country)) {
                if (IsSafeCode(code))
                    placesFile =
                        aerolune::AppFolder + aerolune::DataPath("Places/" + code + ".csv");
                break;
            }
        }
        std::error_code ec;
        if (placesFile.empty() || !std::filesystem::is_regular_file(placesFile, ec)) return;

        std::vector<std::string> lines;
        {
            aerolune::TLineReader file(placesFile);
            std::string line;
            while (file.ReadLine(line))
                lines.push_back(line);
        }
        const QStringList texts = PlaceListTexts(lines);
        const std::vector<int> order = ByName(texts);
        auto dialog = std::make_unique<TSelectFromList>(this);
        dialog->setWindowTitle(
            QStringLiteral("Select a place in %1").arg(placeCountryEdit->text()));
        dialog->ClearItems();
        for (int row : order)
            dialog->AddItem(texts[row]);
        // It opens at the place in the box, else at the place nearest to the
        // current station.
        int current = PositionOf(order, texts, placeNameEdit->text());
        if (current < 0) {
            std::vector<std::vector<std::string>> fields;
            fields.reserve(lines.size());
            for (const auto& l : lines)
                fields.push_back(aerolune::SplitString(l, ','));
            current = NearestPlace(order, fields, Weather->Latitude, Weather->Longitude);
        }
        dialog->OpenAt(current);
        if (dialog->ShowModal() != TSelectFromList::mrOk) return;
        // The line chosen gives the position, also where names repeat.
        const int n = dialog->SelectedIndex();
        // Accept with nothing chosen, or a line without both coordinates,
        // leaves the boxes as they are.
        if (n < 0 || n >= static_cast<int>(order.size())) return;
        const std::string& line =
            lines[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])];
        const auto fields = aerolune::SplitString(line, ',');
        if (fields.size() < 4) return;
        // Capitals by Unicode case mapping: "Köln" gives "KÖLN".
        ShowText(placeNameEdit, FromBytes(aerolune::UpperCase(PlaceName(line))));
        ShowText(latitudeEdit, FromBytes(fields[2]));
        ShowText(longitudeEdit, FromBytes(fields[3]));
    });
}

void TMainWindow::FindNearestToPosition() {
    const double latitude = ToReal(latitudeEdit->text());
    const double longitude = ToReal(longitudeEdit->text());
    double distance = 0;
    // With no station in any region file nothing is found and the label stays.
    if (Weather->FindNearest(distance, latitude, longitude) != aerolune::NoStationChosen)
        distanceLabel->setText(
            QString::fromStdString(aerolune::FormatValue(aerolune::Quantity::Distance, distance,
                                                         ReportTools->Units())) +
            QStringLiteral(" [") +
            QString::fromUtf8(aerolune::UnitLabel(aerolune::Quantity::Distance, ReportTools->Units())) +
            QStringLiteral("] away"));
    UpdateDisplay();
}

void TMainWindow::findNearestPlace() {
    RunCommand(this, [this] {
        FindNearestToPosition();
        mapQueryEdit->clear();
    });
}

void TMainWindow::findNearestPosition() {
    RunCommand(this, [this] { FindNearestToPosition(); });
}

void TMainWindow::findWmoNumber() {
    RunCommand(this, [this] {
        Weather->FindStation(ToBytes(wmoNumberEdit->text()),
                             aerolune::ColumnOf(aerolune::TRecordField::WMONumber));
        UpdateDisplay();
    });
}

void TMainWindow::openMap() {
    RunCommand(this, [] {
        aerolune::Seams().shellOpen(QString::fromStdString(aerolune::AppFolder + "findplace.htm"));
    });
}

void TMainWindow::takeMapQuery() {
    RunCommand(this, [this] {
        std::string left, right;
        bool found = false;
        aerolune::SplitPair(ToBytes(mapQueryEdit->text()), ',', left, right, found);
        if (!found) return;
        latitudeEdit->setText(FromBytes(left));
        longitudeEdit->setText(FromBytes(right));
        FindNearestToPosition();
    });
}
