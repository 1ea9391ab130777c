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

void BM_FrameGapWhileDownloading(benchmark::State& state) {
    TSetup setup;
    if (!setup.Ok) return state.SkipWithError("the input years are not present");
    QSettings().setValue(QString::fromLatin1(TNoaaDialog::BaseUrlKey), QString::fromStdString(setup.Server->Url));
    TWeather weather;
    weather.SetRegion(1);
    Weather = &weather;
    auto form = std::make_unique<TMainWindow>();
    form->show();
    auto* dialog = new TNoaaDialog(form.get(), UserData);
    dialog->show();
    {
        QEventLoop wait;
        QObject::connect(dialog, &TNoaaDialog::ListLoaded, &wait, &QEventLoop::quit);
        if (!dialog->ListReady()) wait.exec();
    }
    dialog->FindText(QString::fromStdString(Station));
    double worst = 0, sum = 0, showMs = 0;
    long ticks = 0, over16 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dl::ClearCache(dl::DefaultCacheFolder());
        state.ResumeTiming();
        QElapsedTimer clock;
        QTimer timer;
        timer.setInterval(1);
        timer.setTimerType(Qt::PreciseTimer);
        qint64 last = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double gap = (now - last) / 1e6;
            worst = std::max(worst, gap);
            sum += gap;
            ++ticks;
            if (gap > 16) ++over16;
            last = now;
        });
        QEventLoop loop;
        QObject::connect(dialog, &TNoaaDialog::RunFinished, &loop, [&] {
            // The station shown in the main window at the end is one frame of
            // its own, not part of the download.
            showMs = std::max(showMs, (clock.nsecsElapsed() - last) / 1e6);
            timer.stop();
            loop.quit();
        });
        clock.start();
        timer.start();
        dialog->findChild<QSpinBox*>(QStringLiteral("firstYearSpin"))->setValue(FirstYear);
        dialog->findChild<QSpinBox*>(QStringLiteral("lastYearSpin"))->setValue(LastYear);
        dialog->Start();
        loop.exec();
        QObject::disconnect(dialog, &TNoaaDialog::RunFinished, &loop, nullptr);
        if (!form->findChild<QLineEdit*>(QStringLiteral("stationEdit"))->text().startsWith(QStringLiteral("Gen E L Logan"))) {
            state.SkipWithError(("not shown: " + dialog->Status().toStdString()).c_str());
            break;
        }
    }
    state.counters["max_gap_ms"] = worst;
    state.counters["mean_gap_ms"] = ticks ? sum / static_cast<double>(ticks) : 0;
    state.counters["gaps_over_16ms"] = static_cast<double>(over16);
    state.counters["show_ms"] = showMs;
    delete dialog;
    form.reset();
    Weather = nullptr;
}
BENCHMARK(BM_FrameGapWhileDownloading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same timer for 1.5 s with the window and the dialog idle: what the
// machine itself gives (other programs, the scheduler), to set beside it.
void BM_FrameGapIdle(benchmark::State& state) {
    TWeather weather;
    weather.SetRegion(1);
    Weather = &weather;
    auto form = std::make_unique<TMainWindow>();
    form->show();
    auto* dialog = new TNoaaDialog(form.get(), UserData);
    dialog->show();
    double worst = 0;
    long over16 = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        QTimer timer;
        timer.setInterval(1);
        timer.setTimerType(Qt::PreciseTimer);
        qint64 last = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double gap = (now - last) / 1e6;
            worst = std::max(worst, gap);
            if (gap > 16) ++over16;
            last = now;
        });
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        clock.start();
        timer.start();
        loop.exec();
    }
    state.counters["max_gap_ms"] = worst;
    state.counters["gaps_over_16ms"] = static_cast<double>(over16);
    delete dialog;
    form.reset();
    Weather = nullptr;
}
BENCHMARK(BM_FrameGapIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
