// NOAA's ISD-Lite on demand, against a loopback server: 30 real station-years
// (Boston Logan, 1991-2020, from ../shared/data/isd) fetched into an empty
// cache and computed; and the viewer's frame time while the dialog downloads
// and computes them: a 1 ms timer on the user-interface thread records the
// largest gap between its ticks (a frame can be no shorter than that gap).
// Run from the folder of the executables, under Xvfb or offscreen.
#include "globals.h"
#include "isdfetch.h"
#include "isdserver.h"
#include "mainwindow.h"
#include "noaadialog.h"
#include "userdata.h"
#include "userstation.h"
#include "folders.h"
#include "weather.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace aerolune;
using namespace aerolune::testing;
namespace fs = std::filesystem;
namespace dl = aerolune::download;

namespace {

constexpr int FirstYear = 1991, LastYear = 2020;
const std::string Station = "725090-14739";

// A work folder with the years in NOAA's layout, a server on it, and the
// cache and settings inside the folder.
struct TSetup {
    fs::path Work;
    std::unique_ptr<TIsdServer> Server;
    bool Ok = false;
    TSetup() {
        char tmpl[] = "/tmp/aerolune-noaabench-XXXXXX";
        Work = mkdtemp(tmpl);
        const fs::path input = fs::path(AEROLUNE_ISD_INPUT) / "temp-only";
        for (int y = FirstYear; y <= LastYear; ++y) {
            const std::string name = Station + "-" + std::to_string(y) + ".gz";
            if (!fs::exists(input / name)) return;
            fs::create_directories(Work / "www" / std::to_string(y));
            fs::copy_file(input / name, Work / "www" / std::to_string(y) / name);
        }
        Server = std::make_unique<TIsdServer>(Work / "www", "", Work);
        setenv("XDG_CACHE_HOME", (Work / "cache").c_str(), 1);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(Work.string()));
        Ok = true;
    }
    ~TSetup() {
        Server.reset();
        fs::remove_all(Work);
    }
};

void BM_Fetch30YearsAndCompute(benchmark::State& state) {
    TSetup setup;
    if (!setup.Ok) return state.SkipWithError("the input years are not present");
    dl::TFetchOptions o;
    o.BaseUrl = setup.Server->Url;
    o.CacheDir = dl::DefaultCacheFolder();
    for (auto _ : state) {
        state.PauseTiming();
        dl::ClearCache(o.CacheDir);
        state.ResumeTiming();
        const dl::TFetchResult r = dl::FetchStation(Station, FirstYear, LastYear, o);
        std::vector<std::string> paths;
        for (const auto& y : r.Years)
            if (!y.Path.empty()) paths.push_back(y.Path);
        if (paths.size() != LastYear - FirstYear + 1) return state.SkipWithError("not every year was fetched");
        const design::TUserStation u = design::ComputeIsdUserStation(paths, AppFolder);
        benchmark::DoNotOptimize(u.Years);
    }
    state.counters["station_years"] = LastYear - FirstYear + 1;
}
BENCHMARK(BM_Fetch30YearsAndCompute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 1 ms timer on the user-interface thread and the gaps between its ticks,
// over every run from Start to Stop.
struct TGapMeter {
    QElapsedTimer Clock;
    QTimer Timer;
    qint64 Last = 0;
    double Worst = 0, Sum = 0;
    long Ticks = 0, Over16 = 0;
    TGapMeter() {
        Timer.setInterval(1);
        Timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            const qint64 now = Clock.nsecsElapsed();
            const double gap = (now - Last) / 1e6;
            Worst = std::max(Worst, gap);
            Sum += gap;
            ++Ticks;
            if (gap > 16) ++Over16;
            Last = now;
        });
    }
    void Start() {
        Last = 0;
        Clock.start();
        Timer.start();
    }
    void Stop() { Timer.stop(); }
    // Milliseconds since the last tick.
    double SinceLastTick() const { return (Clock.nsecsElapsed() - Last) / 1e6; }
};

// The main window on region 1 with the NOAA dialog open over it.
struct TViewer {
    TWeather Weather;
    std::unique_ptr<TMainWindow> Form;
    TNoaaDialog* Dialog = nullptr;
    TViewer() {
        Weather.SetRegion(1);
        ::Weather = &Weather;
        Form = std::make_unique<TMainWindow>();
        Form->show();
        Dialog = new TNoaaDialog(Form.get(), UserData);
        Dialog->show();
    }
    ~TViewer() {
        delete Dialog;
        Form.reset();
        ::Weather = nullptr;
    }
};

void BM_FrameGapWhileDownloading(benchmark::State& state) {
    TSetup setup;
    if (!setup.Ok) return state.SkipWithError("the input years are not present");
    QSettings().setValue(QString::fromLatin1(TNoaaDialog::BaseUrlKey), QString::fromStdString(setup.Server->Url));
    TViewer viewer;
    TNoaaDialog* dialog = viewer.Dialog;
    {
        QEventLoop wait;
        QObject::connect(dialog, &TNoaaDialog::ListLoaded, &wait, &QEventLoop::quit);
        if (!dialog->ListReady()) wait.exec();
    }
    dialog->FindText(QString::fromStdString(Station));
    TGapMeter meter;
    double showMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dl::ClearCache(dl::DefaultCacheFolder());
        state.ResumeTiming();
        QEventLoop loop;
        QObject::connect(dialog, &TNoaaDialog::RunFinished, &loop, [&] {
            // The station shown in the main window at the end is one frame of
            // its own, not part of the download.
            showMs = std::max(showMs, meter.SinceLastTick());
            meter.Stop();
            loop.quit();
        });
        meter.Start();
        dialog->findChild<QSpinBox*>(QStringLiteral("firstYearSpin"))->setValue(FirstYear);
        dialog->findChild<QSpinBox*>(QStringLiteral("lastYearSpin"))->setValue(LastYear);
        dialog->Start();
        loop.exec();
        QObject::disconnect(dialog, &TNoaaDialog::RunFinished, &loop, nullptr);
        if (!viewer.Form->findChild<QLineEdit*>(QStringLiteral("stationEdit"))->text().startsWith(QStringLiteral("Gen E L Logan"))) {
            state.SkipWithError(("not shown: " + dialog->Status().toStdString()).c_str());
            break;
        }
    }
    state.counters["max_gap_ms"] = meter.Worst;
    state.counters["mean_gap_ms"] = meter.Ticks ? meter.Sum / static_cast<double>(meter.Ticks) : 0;
    state.counters["gaps_over_16ms"] = static_cast<double>(meter.Over16);
    state.counters["show_ms"] = showMs;
}
BENCHMARK(BM_FrameGapWhileDownloading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same timer for 1.5 s with the window and the dialog idle: what the
// machine itself gives (other programs, the scheduler), to set beside it.
void BM_FrameGapIdle(benchmark::State& state) {
    TViewer viewer;
    TGapMeter meter;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        meter.Start();
        loop.exec();
        meter.Stop();
    }
    state.counters["max_gap_ms"] = meter.Worst;
    state.counters["gaps_over_16ms"] = static_cast<double>(meter.Over16);
}
BENCHMARK(BM_FrameGapIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
