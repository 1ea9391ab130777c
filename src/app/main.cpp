// Start-up: the number format and the folders first, then the one station
// record, then the application object and the windows.
#include "aboutform.h"
#include "appstyle.h"
#include "firstframe.h"
#include "folders.h"
#include "globals.h"
#include "mainwindow.h"
#include "userfiles.h"
#include "weather.h"

#include <QApplication>
#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// The session bus address, and the one set while the window is made where
// the session has no bus (see main).
constexpr const char* BusAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* NoBusAddress = "disabled:";

// Whether a session bus is there to reach: its address is given, or the
// bus of the user's session sits where it usually does.
bool SessionBusAround() {
    if (!qEnvironmentVariableIsEmpty(BusAddressVariable)) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    std::error_code ec;
    return !runtime.isEmpty() &&
           std::filesystem::is_socket(std::filesystem::path(runtime.toStdString()) / "bus", ec);
}

} // namespace

int main(int argc, char* argv[]) {
    // Numbers are read and written with "." whatever the user's settings.
    std::setlocale(LC_NUMERIC, "C");
    // Without a session bus, the first widget made has Qt's accessibility
    // bridge ask for one, and libdbus would then try to start a bus of its
    // own (dbus-launch, looked for along PATH, in a process forked from
    // this one) while the window waits: about 20 ms on our machines, and a
    // bus daemon left running where dbus-launch is installed. Accessibility
    // needs the session's own bus anyway (or AT_SPI_BUS_ADDRESS, which Qt
    // reads first). So, set before any thread starts, the address names a
    // transport that does not exist and the bus is refused at once; it is
    // taken back once the window is painted, so that programs started from
    // here (a browser for the report) see the environment they were given.
    const bool noSessionBus = !SessionBusAround();
    if (noSessionBus) setenv(BusAddressVariable, NoBusAddress, 1);
    try {
        aerolune::InitFolders();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Aerolune: %s\n", e.what());
        return 1;
    }
    // The region files are read relative to the current folder: started from
    // a menu, a shell or a file manager, the program works in its own.
    std::error_code ec;
    std::filesystem::current_path(aerolune::AppFolder, ec);
    if (ec)
        std::fprintf(stderr, "Aerolune: cannot use folder \"%s\": %s\n",
                     aerolune::AppFolder.c_str(), ec.message().c_str());
    // The system's font configuration and font caches take a while to load:
    // they are loaded while the application object is made.
    std::jthread fontConfig([] { FcInit(); });
    auto weather = std::make_unique<aerolune::TWeather>();
    weather->SetRegion(1);
    Weather = weather.get();

    // Fractional screen scales (125 %, 150 %) are used as they are.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // The menu bar offers its menus to a global menu bar where the session
    // has one. Without a session bus there is none to ask.
    if (noSessionBus) QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // Qt set LC_ALL from the environment
    // The style Qt chose (the platform's, or one the user asked for), with
    // the extension buttons' icon made when first drawn.
    QApplication::setStyle(new aerolune::TAppStyle(QApplication::style()->name()));
    // One settings file; the values of the file of earlier versions are
    // brought over once.
    aerolune::UseSettingsFile();
    aerolune::MergeOldSettings(aerolune::OldSettingsFile());
    QGuiApplication::setDesktopFileName(QStringLiteral("aerolune"));

    // The main window; the browse window and the About box are made by the
    // commands that first show them (the first frame needs neither), as
    // children of the main window.
    auto main = std::make_unique<TMainWindow>();
    MainWindow = main.get();
    main->show();
    // The icon theme is searched once the first frame is on the screen.
    aerolune::AfterFirstFrame(*main, [noSessionBus] {
        if (noSessionBus) unsetenv(BusAddressVariable);
        QApplication::setWindowIcon(
            QIcon::fromTheme(QStringLiteral("aerolune"), QIcon(TAboutForm::Emblem())));
    });
    const int rc = app.exec();

    AboutForm = nullptr;
    BrowseWindow = nullptr;
    MainWindow = nullptr;
    main.reset();
    Weather = nullptr;
    return rc;
}
