#include "noaadialog.h"

#include "folders.h"
#include "globals.h"
#include "inputfile.h"
#include "isdfetch.h"
#include "isdhistory.h"
#include "markupescape.h"
#include "rowwriter.h"
#include "uiseams.h"
#include "userdata.h"
#include "userstation.h"
#include "weather.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

using namespace aerolune;
namespace dl = aerolune::download;
namespace design = aerolune::design;

namespace {

constexpr std::size_t ListLimit = 200;
constexpr int NearestCount = 25;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString YearsText(const dl::TIsdListStation& s) {
    if (s.FirstYear == 0 || s.LastYear == 0) return QString();
    return s.FirstYear == s.LastYear ? QString::number(s.FirstYear)
                                     : QStringLiteral("%1 to %2").arg(s.FirstYear).arg(s.LastYear);
}

// A sentence of what went wrong with every year of a download.
std::string NothingFetched(const dl::TFetchResult& r, const std::string& station) {
    const dl::TYearResult* failed = nullptr;
    for (const auto& y : r.Years)
        if (y.Outcome == dl::EYearOutcome::Failed && !failed) failed = &y;
    if (!failed)
        return "NOAA holds no file of station " + station + " for " +
               (r.Years.size() == 1 ? "the year " + std::to_string(r.Years.front().Year)
                                    : "the years " + std::to_string(r.Years.front().Year) + " to " +
                                          std::to_string(r.Years.back().Year)) +
               ". Choose other years or another station.";
    const std::string& why = failed->Reason;
    if (why.find("resolve") != std::string::npos || why.find("connect") != std::string::npos)
        return "The server could not be reached (" + why +
               "). Check the network connection, or the server address (" + TNoaaDialog::BaseUrlKey +
               " in the settings file).";
    return "No year could be downloaded; " + std::to_string(failed->Year) + ": " + why + ".";
}

} // namespace

// The station list and the place lists, read off the user-interface thread.
struct TNoaaDialog::TLoad {
    std::string AppDir;
    std::string HistoryFile;
    std::unique_ptr<dl::TIsdStationList> List;
    std::unique_ptr<TSearchIndex> Places;
    std::string Error;
};

// One download and computation.
struct TNoaaDialog::TRun {
    std::string Station, BaseUrl, CacheDir, AppDir;
    int First = 0, Last = 0;
    std::atomic<bool> Cancel{false};
    bool Ok = false, Cancelled = false;
    std::string Error, Summary;
    design::TUserStation Result;
};

TNoaaDialog::TNoaaDialog(QWidget* parent, TUserData* userData) : QDialog(parent), FUserData(userData) {
    setObjectName(QStringLiteral("noaaDialog"));
    setWindowTitle(QStringLiteral("Long-term values from NOAA"));
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(QStringLiteral(
        "Choose one of NOAA's weather stations. Its hourly observations (ISD-Lite) are downloaded and "
        "its long-term design conditions computed; the station is then shown in the main window."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* find = new QGridLayout;
    FFind = new QLineEdit;
    FFind->setObjectName(QStringLiteral("findEdit"));
    FFind->setPlaceholderText(QStringLiteral("name, ICAO code, WMO number or station id"));
    auto* findLabel = new QLabel(QStringLiteral("&Find:"));
    findLabel->setBuddy(FFind);
    FNearestButton = new QPushButton(QStringLiteral("Nearest to the &current station"));
    FNearestButton->setObjectName(QStringLiteral("nearestButton"));
    FPlace = new QLineEdit;
    FPlace->setObjectName(QStringLiteral("placeEdit"));
    FPlace->setPlaceholderText(QStringLiteral("a town or city"));
    auto* placeLabel = new QLabel(QStringLiteral("&Place:"));
    placeLabel->setBuddy(FPlace);
    FPlaceButton = new QPushButton(QStringLiteral("Nearest to this &place"));
    FPlaceButton->setObjectName(QStringLiteral("placeButton"));
    find->addWidget(findLabel, 0, 0);
    find->addWidget(FFind, 0, 1);
    find->addWidget(FNearestButton, 0, 2);
    find->addWidget(placeLabel, 1, 0);
    find->addWidget(FPlace, 1, 1);
    find->addWidget(FPlaceButton, 1, 2);
    layout->addLayout(find);

    FStations = new QTreeWidget;
    FStations->setObjectName(QStringLiteral("stationList"));
    FStations->setRootIsDecorated(false);
    FStations->setUniformRowHeights(true);
    FStations->setHeaderLabels({QStringLiteral("Station"), QStringLiteral("State"), QStringLiteral("Country"),
                                QStringLiteral("ICAO"), QStringLiteral("WMO"), QStringLiteral("Station id"),
                                QStringLiteral("Years held"), QStringLiteral("Distance")});
    FStations->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FStations->header()->setStretchLastSection(false);
    FStations->setMinimumHeight(220);
    layout->addWidget(FStations, 1);

    auto* years = new QHBoxLayout;
    const int thisYear = QDate::currentDate().year();
    FFirstYear = new QSpinBox;
    FFirstYear->setObjectName(QStringLiteral("firstYearSpin"));
    FLastYear = new QSpinBox;
    FLastYear->setObjectName(QStringLiteral("lastYearSpin"));
    for (QSpinBox* s : {FFirstYear, FLastYear}) s->setRange(1901, thisYear);
    FFirstYear->setValue(thisYear - 30);
    FLastYear->setValue(thisYear - 1);
    auto* yearsLabel = new QLabel(QStringLiteral("&Years:"));
    yearsLabel->setBuddy(FFirstYear);
    FHeld = new QLabel;
    FHeld->setObjectName(QStringLiteral("heldLabel"));
    years->addWidget(yearsLabel);
    years->addWidget(FFirstYear);
    years->addWidget(new QLabel(QStringLiteral("to")));
    years->addWidget(FLastYear);
    years->addWidget(FHeld, 1);
    FDownloadButton = new QPushButton(QStringLiteral("&Download and compute"));
    FDownloadButton->setObjectName(QStringLiteral("downloadButton"));
    FDownloadButton->setDefault(true);
    FCancelButton = new QPushButton(QStringLiteral("Cancel"));
    FCancelButton->setObjectName(QStringLiteral("cancelButton"));
    years->addWidget(FDownloadButton);
    years->addWidget(FCancelButton);
    layout->addLayout(years);

    auto* bars = new QGridLayout;
    FFileProgress = new QProgressBar;
    FFileProgress->setObjectName(QStringLiteral("fileProgress"));
    FAllProgress = new QProgressBar;
    FAllProgress->setObjectName(QStringLiteral("allProgress"));
    bars->addWidget(new QLabel(QStringLiteral("This file:")), 0, 0);
    bars->addWidget(FFileProgress, 0, 1);
    bars->addWidget(new QLabel(QStringLiteral("Altogether:")), 1, 0);
    bars->addWidget(FAllProgress, 1, 1);
    layout->addLayout(bars);

    FStatus = new QLabel;
    FStatus->setObjectName(QStringLiteral("statusLabel"));
    FStatus->setWordWrap(true);
    FStatus->setTextFormat(Qt::PlainText);
    FStatus->setMinimumHeight(FStatus->fontMetrics().lineSpacing() * 3);
    FStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(FStatus);

    auto* bottom = new QHBoxLayout;
    FKeepButton = new QPushButton(QStringLiteral("&Keep in my stations"));
    FKeepButton->setObjectName(QStringLiteral("keepButton"));
    FClearButton = new QPushButton(QStringLiteral("&Empty the download cache"));
    FClearButton->setObjectName(QStringLiteral("clearCacheButton"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    bottom->addWidget(FKeepButton);
    bottom->addWidget(FClearButton);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(820, 560);

    connect(FFind, &QLineEdit::textChanged, this, &TNoaaDialog::FindText);
    connect(FNearestButton, &QPushButton::clicked, this, &TNoaaDialog::NearestToCurrent);
    connect(FPlaceButton, &QPushButton::clicked, this, &TNoaaDialog::NearestToPlace);
    connect(FPlace, &QLineEdit::returnPressed, this, &TNoaaDialog::NearestToPlace);
    connect(FStations, &QTreeWidget::itemSelectionChanged, this, &TNoaaDialog::StationChosen);
    connect(FDownloadButton, &QPushButton::clicked, this, &TNoaaDialog::Start);
    connect(FCancelButton, &QPushButton::clicked, this, &TNoaaDialog::CancelRun);
    connect(FKeepButton, &QPushButton::clicked, this, &TNoaaDialog::Keep);
    connect(FClearButton, &QPushButton::clicked, this, &TNoaaDialog::EmptyCache);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // The lists are read off the user-interface thread.
    auto load = std::make_shared<TLoad>();
    load->AppDir = AppFolder;
    FLoad = load;
    SetStatus(QStringLiteral("Reading NOAA's station list..."));
    FThread = QThread::create([load] {
        try {
            load->HistoryFile = design::IsdHistoryFile(load->AppDir);
            load->List = std::make_unique<dl::TIsdStationList>(design::LoadIsdHistory(load->HistoryFile));
            load->Places = std::make_unique<TSearchIndex>();
            load->Places->LoadPlaceFiles(load->AppDir + "Data/Places/");
        } catch (const std::exception& e) {
            load->Error = e.what();
        }
    });
    connect(FThread, &QThread::finished, this, &TNoaaDialog::LoadDone);
    UpdateButtons();
    FThread->start();
}

TNoaaDialog::~TNoaaDialog() {
    if (FRun) FRun->Cancel = true;
    if (FThread) {
        FThread->disconnect(this);
        FThread->wait();
        delete FThread;
    }
}

void TNoaaDialog::StopThread() {
    FThread->wait();
    delete FThread;
    FThread = nullptr;
}

QString TNoaaDialog::Status() const { return FStatus->text(); }

QString TNoaaDialog::ChosenId() const {
    const QTreeWidgetItem* item = FStations->currentItem();
    return item && item->isSelected() ? item->text(5) : QString();
}

void TNoaaDialog::SetStatus(const QString& text) { FStatus->setText(text); }

void TNoaaDialog::UpdateButtons() {
    const bool ready = ListReady() && !Busy();
    for (QWidget* w : std::initializer_list<QWidget*>{FFind, FPlace, FNearestButton, FPlaceButton, FStations,
                                                      FFirstYear, FLastYear, FClearButton})
        w->setEnabled(ready);
    FNearestButton->setEnabled(ready && Weather != nullptr);
    FDownloadButton->setEnabled(ready && !ChosenId().isEmpty());
    FCancelButton->setEnabled(FRun != nullptr && Busy());
    FKeepButton->setEnabled(!Busy() && FShown && FUserData && FUserData->ShowsOwnStation() &&
                            FUserData->KeepAction->isEnabled());
}

void TNoaaDialog::LoadDone() {
    StopThread();
    const std::shared_ptr<TLoad> load = std::move(FLoad);
    if (!load->Error.empty()) {
        SetStatus(QStringLiteral("NOAA's station list cannot be read: %1.").arg(Q(load->Error)));
    } else {
        FList = std::move(load->List);
        FPlaces = std::move(load->Places);
        SetStatus(QStringLiteral("%1 stations in NOAA's list (%2). Find a station, or list the ones nearest "
                                 "to the current station or to a place.")
                      .arg(FList->Size())
                      .arg(Q(load->HistoryFile)));
    }
    UpdateButtons();
    FFind->setFocus();
    emit ListLoaded();
}

void TNoaaDialog::ShowStations(const std::vector<std::pair<const dl::TIsdListStation*, double>>& rows) {
    FStations->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& [s, km] : rows) {
        auto* item = new QTreeWidgetItem(QStringList{
            QString::fromUtf8(AsUtf8(s->Name)), Q(s->State), Q(s->Country), Q(s->Icao), Q(s->Wmo), Q(s->Id),
            YearsText(*s), km < 0 ? QString() : QStringLiteral("%1 km").arg(km, 0, 'f', km < 10 ? 1 : 0)});
        item->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    FStations->addTopLevelItems(items);
    if (!items.isEmpty()) FStations->setCurrentItem(items.front());
    UpdateButtons();
}

void TNoaaDialog::FindText(const QString& text) {
    if (!FList) return;
    std::vector<std::pair<const dl::TIsdListStation*, double>> rows;
    for (const auto* s : FList->Find(ToBytes(text), ListLimit)) rows.emplace_back(s, -1.0);
    ShowStations(rows);
    if (rows.empty() && !text.trimmed().isEmpty())
        SetStatus(QStringLiteral("No station of NOAA's list matches \u201C%1\u201D.").arg(text.trimmed()));
}

void TNoaaDialog::NearestToCurrent() {
    if (!FList || !Weather) return;
    ShowStations(FList->Nearest(Weather->Latitude, Weather->Longitude, NearestCount));
    SetStatus(QStringLiteral("The stations nearest to %1.").arg(QString::fromUtf8(AsUtf8(Weather->Station))));
}

void TNoaaDialog::NearestToPlace() {
    if (!FList || !FPlaces) return;
    const QString text = FPlace->text().trimmed();
    const auto hits = FPlaces->FindPlaces(ToBytes(text), 1, 0);
    if (hits.empty()) {
        SetStatus(QStringLiteral("No place of the place lists is called \u201C%1\u201D.").arg(text));
        return;
    }
    const TPlaceRef& p = *hits.front().Place;
    ShowStations(FList->Nearest(p.Latitude, p.Longitude, NearestCount));
    SetStatus(QStringLiteral("The stations nearest to %1, %2, %3.")
                  .arg(Q(p.Name), Q(p.Division), Q(p.Country)));
}

void TNoaaDialog::StationChosen() {
    const dl::TIsdListStation* s = FList ? FList->Station(ToBytes(ChosenId())) : nullptr;
    if (s) {
        const auto [first, last] = dl::DefaultYears(*s, FList->ListYear(), QDate::currentDate().year());
        FFirstYear->setValue(first);
        FLastYear->setValue(last);
        FHeld->setText(s->FirstYear ? QStringLiteral("(NOAA holds %1)").arg(YearsText(*s)) : QString());
    } else {
        FHeld->clear();
    }
    UpdateButtons();
}

void TNoaaDialog::Start() {
    if (Busy() || !FList) return;
    const std::string id = ToBytes(ChosenId());
    if (id.empty()) return;
    if (FFirstYear->value() > FLastYear->value()) {
        SetStatus(QStringLiteral("The first year comes after the last one."));
        return;
    }
    auto run = std::make_shared<TRun>();
    run->Station = id;
    run->First = FFirstYear->value();
    run->Last = FLastYear->value();
    run->BaseUrl = ToBytes(QSettings().value(QString::fromLatin1(BaseUrlKey), QString::fromLatin1(dl::DefaultIsdLiteBase))
                               .toString()
                               .trimmed());
    run->AppDir = AppFolder;
    FRun = run;
    FShown = false;
    FFileProgress->setValue(0);
    FAllProgress->setValue(0);
    FAllProgress->setMaximum(run->Last - run->First + 1);
    SetStatus(QStringLiteral("Downloading the years %1 to %2 of %3...").arg(run->First).arg(run->Last).arg(Q(id)));

    QPointer<TNoaaDialog> self = this;
    FThread = QThread::create([run, self] {
        // The work yields the processor to the user-interface thread: on a
        // busy machine the window keeps its frame rate (Linux nices threads
        // one by one).
        setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        // Progress goes to the dialog at most every 40 ms, and at each year settled.
        auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        int lastDone = -1;
        dl::TFetchOptions o;
        o.BaseUrl = run->BaseUrl;
        o.Cancel = &run->Cancel;
        o.Progress = [&](const dl::TFetchProgress& p) {
            const auto now = std::chrono::steady_clock::now();
            if (p.FilesDone == lastDone && now - last < std::chrono::milliseconds(40)) return;
            last = now;
            lastDone = p.FilesDone;
            // A report without bytes is a year settling: the file bar keeps
            // showing the transfer under way.
            const int filePercent = p.FileTotal > 0 ? static_cast<int>(100 * p.FileBytes / p.FileTotal) : -1;
            QMetaObject::invokeMethod(
                self,
                [self, p, filePercent] {
                    if (!self) return;
                    if (filePercent >= 0) self->FFileProgress->setValue(filePercent);
                    self->FAllProgress->setValue(p.FilesDone);
                    self->SetStatus(QStringLiteral("Downloading: %1 of %2 years settled, %3 kB received (now %4).")
                                        .arg(p.FilesDone)
                                        .arg(p.FilesTotal)
                                        .arg(p.BytesReceived / 1024)
                                        .arg(p.Year));
                },
                Qt::QueuedConnection);
        };
        try {
            run->CacheDir = dl::DefaultCacheFolder();
            o.CacheDir = run->CacheDir;
            const dl::TFetchResult r = dl::FetchStation(run->Station, run->First, run->Last, o);
            if (r.Cancelled || run->Cancel) {
                run->Cancelled = true;
                return;
            }
            std::vector<std::string> paths;
            for (const auto& y : r.Years)
                if (!y.Path.empty()) paths.push_back(y.Path);
            const int missing = r.Count(dl::EYearOutcome::Missing), failed = r.Count(dl::EYearOutcome::Failed);
            run->Summary = std::to_string(paths.size()) + " years downloaded or in the cache";
            if (missing) run->Summary += ", " + std::to_string(missing) + " not held by NOAA";
            if (failed) run->Summary += ", " + std::to_string(failed) + " failed";
            if (paths.empty()) {
                run->Error = NothingFetched(r, run->Station);
                return;
            }
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (!self) return;
                    self->FFileProgress->setValue(100);
                    self->FAllProgress->setMaximum(100);
                    self->FAllProgress->setValue(0);
                },
                Qt::QueuedConnection);
            run->Result = design::ComputeIsdUserStation(
                paths, run->AppDir, [&](int percent, const std::string& step) {
                    QMetaObject::invokeMethod(
                        self,
                        [self, percent, step] {
                            if (!self) return;
                            self->FAllProgress->setValue(percent);
                            self->SetStatus(QStringLiteral("Computing: %1").arg(Q(step)));
                        },
                        Qt::QueuedConnection);
                    return !run->Cancel.load();
                });
            run->Ok = true;
        } catch (const design::EStopped&) {
            run->Cancelled = true;
        } catch (const dl::EFetchRefused& e) {
            run->Error = e.what();
        } catch (const design::EInputError& e) {
            run->Error = "These years give no long-term values: " + std::string(e.what()) + ".";
        } catch (const std::exception& e) {
            run->Error = e.what();
        }
    });
    connect(FThread, &QThread::finished, this, &TNoaaDialog::RunDone);
    UpdateButtons();
    FThread->start();
}

void TNoaaDialog::CancelRun() {
    if (FRun) FRun->Cancel = true;
}

void TNoaaDialog::RunDone() {
    StopThread();
    const std::shared_ptr<TRun> run = std::move(FRun);
    if (run->Cancelled) {
        FFileProgress->setValue(0);
        FAllProgress->setValue(0);
        SetStatus(QStringLiteral("Cancelled. The years downloaded whole stay in the cache; nothing else was kept."));
    } else if (!run->Ok) {
        SetStatus(Q(run->Error));
    } else {
        design::TUserStation& u = run->Result;
        const std::string years = design::CalendarYears(u);
        const std::string origin =
            "<p class=\"note\"><b>Computed from NOAA's hourly observations</b> (ISD-Lite) of station " +
            EscapeMarkup(run->Station) + ", " + std::to_string(u.Years) + " usable years (" + years +
            ") of the years " + std::to_string(run->First) + " to " + std::to_string(run->Last) +
            " asked for, downloaded from " + EscapeMarkup(run->BaseUrl) + ".</p>";
        const std::string source = "Source: NOAA ISD-Lite, station " + run->Station + ", " + years;
        if (FUserData) FUserData->ShowComputed(u, origin, source, design::UserSourceLine(u, run->BaseUrl));
        FShown = FUserData != nullptr;
        FAllProgress->setValue(100);
        SetStatus(QStringLiteral("%1 (%2): %3; %4 usable years, %5. Shown in the main window; Keep in my "
                                 "stations keeps it.")
                      .arg(QString::fromUtf8(AsUtf8(u.Station.Row.Station)), Q(run->Station), Q(run->Summary))
                      .arg(u.Years)
                      .arg(Q(years)));
    }
    UpdateButtons();
    emit RunFinished();
}

void TNoaaDialog::Keep() {
    if (!FUserData || !FShown) return;
    FUserData->KeepShown();
    SetStatus(QStringLiteral("Kept in my stations: the search field and the map find it."));
    UpdateButtons();
}

void TNoaaDialog::EmptyCache() {
    if (Busy()) return;
    RunCommand(this, [this] {
        const std::string dir = dl::DefaultCacheFolder();
        const int n = dl::ClearCache(dir);
        SetStatus(QStringLiteral("%1 downloaded station-years removed from %2.").arg(n).arg(Q(dir)));
    });
}

void TNoaaDialog::closeEvent(QCloseEvent* event) {
    // Closing stops a download; the thread ends at once.
    if (Busy() && FRun) {
        FRun->Cancel = true;
        FThread->wait();
    }
    QDialog::closeEvent(event);
}
