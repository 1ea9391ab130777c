#include "userdata.h"

#include "errors.h"
#include "folders.h"
#include "globals.h"
#include "markupescape.h"
#include "numconv.h"
#include "rowwriter.h"
#include "uiseams.h"
#include "weather.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

using namespace aerolune;
namespace design = aerolune::design;

TUserData* UserData = nullptr;

struct TUserData::TWork {
    std::string Path; // the file, or for ISD-Lite years the folder they lie in
    std::vector<std::string> Paths;
    bool Isd = false;
    std::map<std::string, design::TCountry> Countries;
    std::unique_ptr<design::TShippedDivisions> Divisions;
    std::atomic<bool> Cancel{false};
    bool Ok = false;
    std::string Error;
    design::TUserStation Result;
};

namespace {

std::string Html(const std::string& text) {
    return EscapeMarkup(AsUtf8(text));
}

std::string Thousands(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    return s;
}

std::string Percent(std::size_t part, std::size_t whole) {
    if (whole == 0) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f",
                  100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return buf;
}

// The screening's counts per element: usable hours and dropped values.
std::string ScreeningCounts(const design::TScreenReport& r) {
    std::string s = "Usable hours after screening:";
    const char* names[] = {"dry bulb", "dew point", "wind speed", "wind direction"};
    for (int e = 0; e < design::ElementCount; ++e) {
        const auto element = static_cast<design::TElement>(e);
        s += std::string(e ? "," : "") + " " + names[e] + " " + Thousands(r.Usable(element)) +
             " (" + Percent(r.Usable(element), r.Hours) + " %)";
    }
    s += "; values the screening dropped:";
    for (int e = 0; e < design::ElementCount; ++e)
        s += std::string(e ? "," : "") + " " + names[e] + " " +
             Thousands(r.DroppedTotal(static_cast<design::TElement>(e)));
    return s;
}

// What the report says about a station computed from the user's file.
std::string OpenedOrigin(const design::TUserStation& u, const std::string& path) {
    const std::string years = design::CalendarYears(u);
    std::string period;
    if (u.Years <= 1 && u.FirstCalendarYear != u.LastCalendarYear)
        period = "one typical year, its months taken from the years " + years;
    else if (u.Years <= 1)
        period = years.empty() ? "one year" : "the year " + years;
    else
        period = std::to_string(u.Years) + " years" + (years.empty() ? "" : ", " + years);
    std::string s = "<p class=\"note\"><b>Computed from your own weather file</b> " +
                    Html(u.Station.FileName) + " (" + Html(path) + "): " + Thousands(u.Hours) +
                    " hours, " + period + ". " + ScreeningCounts(u.Station.Screen) + ".";
    if (!u.WmoKnown) s += " The file gives no WMO number.";
    s += "</p>";
    return s;
}

std::string Years(const std::vector<int>& years) {
    std::string s;
    for (std::size_t i = 0; i < years.size(); ++i) {
        // Runs of consecutive years as "2001-2005".
        std::size_t j = i;
        while (j + 1 < years.size() && years[j + 1] == years[j] + 1)
            ++j;
        s += (s.empty() ? "" : ", ") + std::to_string(years[i]) +
             (j > i ? "-" + std::to_string(years[j]) : "");
        i = j;
    }
    return s;
}

// What the report says about a station computed from ISD-Lite year files.
std::string IsdOrigin(const design::TUserStation& u, const std::string& folder) {
    const design::TLongTermResult& lt = u.LongTerm;
    const design::TScreenReport& r = u.Station.Screen;
    std::string s = "<p class=\"note\"><b>Computed from your own NOAA ISD-Lite data</b>, " +
                    std::to_string(u.IsdFiles.size()) +
                    (u.IsdFiles.size() == 1 ? " year file " : " year files ") +
                    Html(u.Station.FileName) + " (" + Html(folder) +
                    "), by the long-term method: " + std::to_string(lt.Years.size()) +
                    " usable years, " + std::to_string(lt.FirstYear()) + " to " +
                    std::to_string(lt.LastYear()) +
                    (static_cast<int>(lt.Years.size()) == lt.LastYear() - lt.FirstYear() + 1
                         ? std::string()
                         : " (" + Years(lt.Years) + ")") +
                    ", " + std::to_string(lt.HumidityYears) + " of them with dew points; " +
                    Thousands(r.Hours) + " hours of local standard time (" +
                    Html(design::TimeZoneCode(u.Station.Row.UTC)) + ").";
    if (!lt.LeftOut.empty()) {
        s += " Years left out:";
        for (std::size_t i = 0; i < lt.LeftOut.size(); ++i)
            s += std::string(i ? ";" : "") + " " + std::to_string(lt.LeftOut[i].first) + " (" +
                 Html(lt.LeftOut[i].second) + ")";
        s += ".";
    }
    if (!lt.Errors.empty())
        s += " Lines the reader skipped: " + Thousands(lt.Errors.size()) +
             " (first: " + Html(lt.Errors.front().Message()) + ").";
    s += " " + ScreeningCounts(r) + ". Name, position and country from NOAA's station list.";
    if (!u.WmoKnown) s += " The station's id carries no WMO number.";
    s += "</p>";
    return s;
}

std::string KeptOrigin(const TKeptStation& k) {
    std::vector<std::string> f;
    SplitRow(k.SourceLine, ',', f);
    std::string s =
        "<p class=\"note\"><b>Kept in my stations</b>, computed from your own weather file";
    if (f.size() >= 8) s += " " + Html(f[4]) + " (" + Html(f[7]) + ")";
    return s + ".</p>";
}

std::string KeptSource(const TKeptStation& k) {
    std::vector<std::string> f;
    SplitRow(k.SourceLine, ',', f);
    if (f.size() < 8) return "Source: your own weather file";
    return "Source: your own weather file " + AsUtf8(f[4]) + " (" + AsUtf8(f[7]) + ")";
}

// The small form for what the file's LOCATION line lacks.
bool AskCountryForm(QWidget* parent, design::TUserStation& u,
                    const std::map<std::string, design::TCountry>& countries) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Station of your weather file"));
    auto* layout = new QVBoxLayout(&dialog);
    QString what;
    if (!u.CountryKnown)
        what = QStringLiteral("The file's LOCATION line gives the country code \"%1\", which "
                              "is not a country code we know. Choose the country: it sets the "
                              "region.")
                   .arg(QString::fromStdString(u.CountryCode));
    if (!u.WmoKnown)
        what += QStringLiteral(" The file gives no WMO number; type it if you know it, or "
                               "leave it empty and it shows as \"unknown\".");
    auto* text = new QLabel(what.trimmed(), &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    auto* country = new QComboBox(&dialog);
    country->setObjectName(QStringLiteral("countryCombo"));
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [iso3, c] : countries)
        names.emplace_back(c.RowName, iso3);
    std::sort(names.begin(), names.end());
    country->addItem(QStringLiteral("(choose)"), QString());
    for (const auto& [name, iso3] : names)
        country->addItem(QString::fromUtf8(name), QString::fromStdString(iso3));
    const int known = country->findData(QString::fromStdString(u.CountryCode));
    country->setCurrentIndex(known > 0 ? known : 0);
    auto* wmo = new QLineEdit(QString::fromStdString(u.Station.Row.WMONumber), &dialog);
    wmo->setObjectName(QStringLiteral("wmoEdit"));
    wmo->setPlaceholderText(QStringLiteral("unknown"));
    form->addRow(QStringLiteral("Station"),
                 new QLabel(QString::fromUtf8(AsUtf8(u.Station.Row.Station))));
    form->addRow(QStringLiteral("&Country"), country);
    form->addRow(QStringLiteral("&WMO number"), wmo);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    auto check = [=] { ok->setEnabled(country->currentIndex() > 0); };
    check();
    QObject::connect(country, &QComboBox::currentIndexChanged, &dialog, check);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (Seams().execDialog(&dialog) != QDialog::Accepted || country->currentIndex() <= 0)
        return false;
    const auto c = countries.find(country->currentData().toString().toStdString());
    if (c == countries.end()) return false;
    u.CountryCode = c->first;
    u.Station.Row.WMONumber = design::CleanText(ToBytes(wmo->text()));
    u.WmoKnown = !u.Station.Row.WMONumber.empty();
    return true;
}

} // namespace

TUserData::TUserData(QMainWindow* window, QMenu* fileMenu, std::function<void()> refresh,
                     const std::string& Folder)
    : QObject(window), AskCountry(AskCountryForm), FWindow(window), FRefresh(std::move(refresh)),
      FKept(Folder) {
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, FWindow);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    OpenAction = action("OpenWeatherData1", QStringLiteral("&Open weather data..."));
    OpenAction->setShortcut(QKeySequence::Open);
    OpenFolderAction = action("OpenWeatherFolder1", QStringLiteral("Open weather data &folder..."));
    OpenFolderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    KeepAction = action("KeepInMyStations1", QStringLiteral("&Keep in my stations"));
    RemoveAction = action("RemoveFromMyStations1", QStringLiteral("&Remove from my stations"));
    QAction* first = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().first();
    fileMenu->insertAction(first, OpenAction);
    fileMenu->insertAction(first, OpenFolderAction);
    fileMenu->insertAction(first, KeepAction);
    fileMenu->insertAction(first, RemoveAction);
    fileMenu->insertSeparator(first);
    connect(fileMenu, &QMenu::aboutToShow, this, &TUserData::UpdateActions);
    connect(OpenAction, &QAction::triggered, this, &TUserData::AskAndOpen);
    connect(OpenFolderAction, &QAction::triggered, this, &TUserData::AskFolderAndOpen);
    connect(KeepAction, &QAction::triggered, this, &TUserData::KeepShown);
    connect(RemoveAction, &QAction::triggered, this, &TUserData::RemoveShown);
    UpdateActions();
}

TUserData::~TUserData() {
    if (UserData == this) UserData = nullptr;
    if (FThread) {
        FWork->Cancel = true;
        FThread->disconnect(this);
        FThread->wait();
        delete FThread;
    }
}

void TUserData::UpdateActions() {
    const bool own = ShowsOwnStation();
    OpenAction->setEnabled(!Busy());
    OpenFolderAction->setEnabled(!Busy());
    KeepAction->setEnabled(own && FShown->KeptIndex < 0);
    RemoveAction->setEnabled(own && FShown->KeptIndex >= 0);
}

void TUserData::AskAndOpen() {
    if (Busy()) return;
    const QStringList files = Seams().openFileNames(
        FWindow, QStringLiteral("Open weather data"), QString::fromStdString(DocumentsFolder()),
        QStringLiteral("Weather data (*.epw *.epw.xz *.zip *.gz);;EPW weather files (*.epw "
                       "*.epw.xz *.zip);;NOAA ISD-Lite year files (*-*-*.gz);;All files (*)"));
    if (files.isEmpty()) return;
    OpenFiles(files);
}

void TUserData::AskFolderAndOpen() {
    if (Busy()) return;
    const QString folder =
        Seams().openFolder(FWindow, QStringLiteral("Open a folder of ISD-Lite year files"),
                           QString::fromStdString(DocumentsFolder()));
    if (folder.isEmpty()) return;
    OpenFiles({folder});
}

void TUserData::OpenFile(const QString& path) {
    OpenFiles({path});
}

void TUserData::OpenFiles(const QStringList& paths) {
    if (Busy() || paths.isEmpty()) return;
    auto work = std::make_shared<TWork>();
    for (const QString& p : paths)
        work->Paths.push_back(ToBytes(p));
    work->Isd = design::IsIsdLiteInput(work->Paths);
    work->Path = work->Paths.front();
    if (work->Isd && (work->Paths.size() > 1 || !QFileInfo(paths.front()).isDir()))
        work->Path = ToBytes(QFileInfo(paths.front()).absolutePath());
    const bool ready = RunCommand(FWindow, [&] {
        if (!work->Isd && work->Paths.size() > 1)
            throw std::runtime_error(
                "Open one EPW file, or the ISD-Lite year files (USAF-WBAN-YEAR.gz) of one "
                "station; " +
                std::to_string(work->Paths.size()) + " files were chosen.");
        work->Countries = design::LoadCountryTable(AppFolder + "Data/countries.csv");
        work->Divisions = std::make_unique<design::TShippedDivisions>(AppFolder + "Data/");
    });
    if (!ready) {
        emit OpenFinished();
        return;
    }
    FWork = work;
    FProgress = new QProgressDialog(QStringLiteral("Reading the file"), QStringLiteral("Cancel"), 0,
                                    100, FWindow);
    FProgress->setObjectName(QStringLiteral("openProgress"));
    FProgress->setWindowTitle(QStringLiteral("Open weather data"));
    FProgress->setWindowModality(Qt::WindowModal);
    FProgress->setMinimumDuration(300);
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    connect(FProgress, &QProgressDialog::canceled, this, &TUserData::CancelOpen);
    QPointer<QProgressDialog> progress = FProgress;
    FThread = QThread::create([work, progress] {
        auto report = [work, progress](int percent, const std::string& step) {
            QMetaObject::invokeMethod(
                progress,
                [progress, percent, step] {
                    if (!progress) return;
                    progress->setValue(percent);
                    progress->setLabelText(QString::fromStdString(step));
                },
                Qt::QueuedConnection);
            return !work->Cancel.load();
        };
        try {
            work->Result = work->Isd ? design::ComputeIsdUserStation(work->Paths, AppFolder, report)
                                     : design::ComputeUserStation(work->Path, work->Countries,
                                                                  *work->Divisions, report);
            work->Ok = true;
        } catch (const design::EStopped&) {
        } catch (const std::exception& e) {
            work->Error = e.what();
        }
    });
    connect(FThread, &QThread::finished, this, &TUserData::WorkDone);
    UpdateActions();
    FThread->start();
}

void TUserData::CancelOpen() {
    if (FWork) FWork->Cancel = true;
}

void TUserData::WorkDone() {
    const std::shared_ptr<TWork> work = FWork;
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    FWork.reset();
    if (FProgress) {
        FProgress->deleteLater();
        FProgress = nullptr;
    }
    UpdateActions();
    QString shortName = QFileInfo(QString::fromStdString(work->Paths.front())).fileName();
    if (work->Paths.size() > 1)
        shortName += QStringLiteral(" and %1 more").arg(work->Paths.size() - 1);
    if (work->Cancel) {
        FWindow->statusBar()->showMessage(QStringLiteral("Opening %1 cancelled").arg(shortName),
                                          5000);
    } else if (!work->Ok) {
        RunCommand(FWindow, [&] {
            std::string named = "\"" + work->Paths.front() + "\"";
            if (work->Paths.size() > 1)
                named += " and " + std::to_string(work->Paths.size() - 1) + " more files";
            throw std::runtime_error("Cannot use " + named + " as weather data: " + work->Error +
                                     ".");
        });
    } else {
        design::TUserStation& u = work->Result;
        bool show = true;
        if (!u.CountryKnown || !u.WmoKnown) {
            design::TUserStation asked = u;
            if (AskCountry && AskCountry(FWindow, asked, work->Countries)) {
                const auto c = work->Countries.find(asked.CountryCode);
                if (c != work->Countries.end())
                    design::ChooseCountry(asked, c->second, *work->Divisions);
                u = asked;
                show = u.CountryKnown;
            } else if (!u.CountryKnown) {
                show = false; // a station needs its region; nothing is guessed
            }
        }
        if (show) {
            const std::string row = design::FormatRow(design::ShownRow(u));
            const std::string sourceLine = design::UserSourceLine(u, work->Path);
            if (work->Isd)
                Show(row, IsdOrigin(u, work->Path),
                     "Source: your own NOAA ISD-Lite data " + u.Station.FileName + " (" +
                         work->Path + "), long-term method",
                     sourceLine, -1);
            else
                Show(row, OpenedOrigin(u, work->Path),
                     "Source: your own weather file " + u.Station.FileName + " (" + work->Path +
                         ")",
                     sourceLine, -1);
            if (StationsChanged) StationsChanged();
            FWindow->statusBar()->showMessage(
                QStringLiteral("Computed from %1; File > Keep in my stations keeps it")
                    .arg(shortName),
                8000);
        }
    }
    emit OpenFinished();
}

void TUserData::Show(const std::string& Row, const std::string& Origin, const std::string& Source,
                     const std::string& SourceLine, int KeptIndex) {
    RunCommand(FWindow, [&] {
        Weather->ParseRow(Row);
        // The cursor goes on from the start of the station's region.
        if (Weather->Region < 1 || Weather->Region > 7) Weather->Region = 1;
        Weather->RecNo = 0;
        TShown shown;
        Weather->ExportText(shown.Listing);
        shown.Row = Row;
        shown.Origin = Origin;
        shown.Source = Source;
        shown.SourceLine = SourceLine;
        shown.KeptIndex = KeptIndex;
        TMapStation place;
        if (MapStationOf(*Weather, KeptIndex >= 0 ? MyStationsRegion : -1, KeptIndex + 1, place))
            shown.Place = place;
        FShown = std::move(shown);
        FRefresh();
    });
    UpdateActions();
}

bool TUserData::ShowsOwnStation() const {
    if (!FShown || !Weather) return false;
    std::vector<std::string> listing;
    Weather->ExportText(listing);
    return listing == FShown->Listing;
}

std::string TUserData::OriginHtml() const {
    return ShowsOwnStation() ? FShown->Origin : std::string();
}

std::string TUserData::SourceText() const {
    return ShowsOwnStation() ? FShown->Source : std::string();
}

void TUserData::KeepShown() {
    if (!ShowsOwnStation() || FShown->KeptIndex >= 0) return;
    RunCommand(FWindow, [this] {
        const bool added = FKept.Add({FShown->Row, FShown->SourceLine});
        const auto list = FKept.Load();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].Row == FShown->Row) FShown->KeptIndex = static_cast<int>(i);
        FShown->Origin = KeptOrigin(list[static_cast<std::size_t>(FShown->KeptIndex)]);
        FShown->Source = KeptSource(list[static_cast<std::size_t>(FShown->KeptIndex)]);
        if (FShown->Place) {
            FShown->Place->Region = MyStationsRegion;
            FShown->Place->Row = FShown->KeptIndex + 1;
        }
        FWindow->statusBar()->showMessage(added ? QStringLiteral("Kept in my stations")
                                                : QStringLiteral("Already in my stations"),
                                          5000);
        if (StationsChanged) StationsChanged();
        FRefresh();
    });
    UpdateActions();
}

void TUserData::RemoveShown() {
    if (!ShowsOwnStation() || FShown->KeptIndex < 0) return;
    RunCommand(FWindow, [this] {
        FKept.Remove(static_cast<std::size_t>(FShown->KeptIndex));
        FShown.reset();
        FWindow->statusBar()->showMessage(QStringLiteral("Removed from my stations"), 5000);
        if (StationsChanged) StationsChanged();
        FRefresh();
    });
    UpdateActions();
}

void TUserData::ShowKept(int RecNo) {
    std::vector<TKeptStation> list;
    if (!RunCommand(FWindow, [&] { list = FKept.Load(); })) return;
    if (RecNo < 1 || static_cast<std::size_t>(RecNo) > list.size()) return;
    const TKeptStation& k = list[static_cast<std::size_t>(RecNo - 1)];
    Show(k.Row, KeptOrigin(k), KeptSource(k), k.SourceLine, RecNo - 1);
}

void TUserData::ShowComputed(const design::TUserStation& Station, const std::string& Origin,
                             const std::string& Source, const std::string& SourceLine) {
    Show(design::FormatRow(design::ShownRow(Station)), Origin, Source, SourceLine, -1);
    if (FShown && StationsChanged) StationsChanged();
}

std::vector<TMapStation> TUserData::OwnMapStations() const {
    std::vector<TMapStation> out;
    std::vector<TKeptStation> list;
    try {
        list = FKept.Load();
    } catch (const std::exception&) {
        // the search and the commands that read the list report it
    }
    TWeather w;
    for (std::size_t i = 0; i < list.size(); ++i) {
        w.ParseRow(list[i].Row);
        TMapStation s;
        if (MapStationOf(w, MyStationsRegion, static_cast<int>(i) + 1, s)) out.push_back(s);
    }
    if (ShowsOwnStation() && FShown->KeptIndex < 0 && FShown->Place) out.push_back(*FShown->Place);
    return out;
}

std::optional<std::pair<int, int>> TUserData::ShownLongTermYears() const {
    if (!ShowsOwnStation()) return std::nullopt;
    std::vector<std::string> f;
    SplitRow(FShown->SourceLine, ',', f);
    if (f.size() < 8 || f[5] != design::IsdLiteSource) return std::nullopt;
    // The first and the last year file: "USAF-WBAN-YEAR.gz to USAF-WBAN-YEAR.gz".
    std::vector<int> years;
    const std::string& files = f[4];
    for (std::size_t at = files.find(".gz"); at != std::string::npos;
         at = files.find(".gz", at + 3)) {
        int year = 0;
        if (at >= 4 && TryStrToInt(files.substr(at - 4, 4), year)) years.push_back(year);
    }
    if (years.empty()) return std::pair<int, int>{0, 0};
    return std::pair<int, int>{years.front(), years.back()};
}

std::optional<std::pair<int, int>> UserLongTermYears() {
    return UserData ? UserData->ShownLongTermYears() : std::nullopt;
}

bool UserStationShown() {
    return UserData && UserData->ShowsOwnStation();
}

std::string UserOriginHtml() {
    return UserData ? UserData->OriginHtml() : std::string();
}

std::string UserSourceText() {
    return UserData ? UserData->SourceText() : std::string();
}

void ShowKeptStation(int RecNo) {
    if (UserData) UserData->ShowKept(RecNo);
}

void AddKeptStations(TSearchIndex& Index) {
    if (!UserData) return;
    const auto list = UserData->Kept().Load();
    TWeather w;
    for (std::size_t i = 0; i < list.size(); ++i) {
        w.ParseRow(list[i].Row);
        Index.Add(MyStationsRegion, static_cast<int>(i) + 1, w.Station, w.ProvState, w.Country,
                  w.WMONumber);
    }
}
