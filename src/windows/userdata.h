// The user's own weather data: File > Open weather data... computes a station
// from an EPW file or from the ISD-Lite year files of one station (File >
// Open weather data folder... takes a folder of them) off the user-interface
// thread (with progress and Cancel),
// File > Keep in my stations stores it, File > Remove from my stations takes
// a kept one away. The kept stations are reached by the search field and the
// map, outside the cursor over the region files.
#pragma once

#include "mapstations.h"
#include "mystations.h"
#include "searchindex.h"
#include "userstation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QProgressDialog;
class QThread;

class TUserData : public QObject {
    Q_OBJECT
  public:
    // Puts its commands at the top of fileMenu. refresh is the window's
    // display refresh; Folder is where the kept stations are stored.
    TUserData(QMainWindow* window, QMenu* fileMenu, std::function<void()> refresh,
              const std::string& Folder);
    ~TUserData() override;

    QAction* OpenAction = nullptr;
    QAction* OpenFolderAction = nullptr;
    QAction* KeepAction = nullptr;
    QAction* RemoveAction = nullptr;

    // Computes the station of the file and shows it when done; an error is
    // shown in the error box and the current station stays.
    void OpenFile(const QString& path);
    // The same for one EPW file, or the ISD-Lite year files of one station
    // (USAF-WBAN-YEAR.gz) and folders holding them.
    void OpenFiles(const QStringList& paths);
    bool Busy() const { return FThread != nullptr; }
    // Asks Cancel of the running computation, as the progress dialog's button.
    void CancelOpen();

    // Keeps the station shown when it was opened from a file.
    void KeepShown();
    // Removes the kept station shown.
    void RemoveShown();
    // Shows kept station RecNo (from 1).
    void ShowKept(int RecNo);
    // Shows a station computed elsewhere (the NOAA download) as an opened
    // one: Origin is the report's lines about where it comes from, Source the
    // PDF's footer, SourceLine its line of the list of sources when kept.
    void ShowComputed(const aerolune::design::TUserStation& Station, const std::string& Origin,
                      const std::string& Source, const std::string& SourceLine);

    // True when the window shows a station of a user's file (opened or kept).
    bool ShowsOwnStation() const;
    // The report's lines about where that station comes from, and the PDF's
    // footer; empty for a shipped station.
    std::string OriginHtml() const;
    std::string SourceText() const;
    // For a shown station of the user's ISD-Lite years (computed by the
    // long-term method): its first and last year (0, 0 when not known);
    // nothing for any other station.
    std::optional<std::pair<int, int>> ShownLongTermYears() const;

    const aerolune::TMyStations& Kept() const { return FKept; }
    // The kept stations (region MyStationsRegion, rows from 1) and the opened
    // station not kept (region -1) as the map shows them.
    std::vector<aerolune::TMapStation> OwnMapStations() const;

    // Asks for the country and the WMO number the file lacks; false when the
    // user cancels. Tests replace it.
    std::function<bool(QWidget* parent, aerolune::design::TUserStation& Station,
                       const std::map<std::string, aerolune::design::TCountry>& Countries)>
        AskCountry;
    // Runs after the kept stations or the opened station changed.
    std::function<void()> StationsChanged;

  signals:
    // The work of OpenFile ended: shown, failed or cancelled.
    void OpenFinished();

  private:
    void AskAndOpen();
    void AskFolderAndOpen();
    void WorkDone();
    void Show(const std::string& Row, const std::string& Origin, const std::string& Source,
              const std::string& SourceLine, int KeptIndex);
    void UpdateActions();

    QMainWindow* FWindow;
    std::function<void()> FRefresh;
    aerolune::TMyStations FKept;

    // The running computation.
    struct TWork;
    std::shared_ptr<TWork> FWork;
    QThread* FThread = nullptr;
    QProgressDialog* FProgress = nullptr;

    // The station of a user's file that is shown, as its text listing, so
    // that any other command that changes the record ends it.
    struct TShown {
        std::vector<std::string> Listing;
        std::string Row, Origin, Source, SourceLine;
        int KeptIndex = -1; // from 0; -1 for an opened station not kept
        std::optional<aerolune::TMapStation> Place;
    };
    std::optional<TShown> FShown;
};

// The program's one instance (made by the main window), and what the report,
// the PDF, the search field and the map ask of it; harmless when there is none.
extern TUserData* UserData;
std::string UserOriginHtml();
bool UserStationShown();
std::optional<std::pair<int, int>> UserLongTermYears();
std::string UserSourceText();
void ShowKeptStation(int RecNo);
void AddKeptStations(aerolune::TSearchIndex& Index);
