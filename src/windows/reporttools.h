// What the main window offers around the report: the SI/IP choice (View >
// Units, remembered between runs), printing and saving the report as PDF,
// copying the design values for a spreadsheet, and the search field over
// every station (Ctrl+F).
#pragma once

#include "searchindex.h"
#include "units.h"

#include <QObject>

#include <functional>
#include <string>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class TStationSearchBox;

class TReportTools : public QObject {
    Q_OBJECT
  public:
    // Adds its commands to fileMenu (before its last separator) and a View
    // menu to the window's menu bar, and the search field in a tool bar.
    // refresh is the window's display refresh; monthChoice gives the entry
    // of the profile's month list.
    TReportTools(QMainWindow* window, QMenu* fileMenu, std::function<void()> refresh,
                 std::function<int()> monthChoice);

    aerolune::UnitSystem Units() const { return FUnits; }
    void SetUnits(aerolune::UnitSystem Units);

    // Reads every region file and the place lists into the search index; the
    // search field does so when it first takes the focus, so that start-up
    // does not wait for it.
    void BuildIndex();
    // The next lookup reads the index again (the kept stations changed).
    void InvalidateIndex() { FIndexBuilt = false; }
    // Drops the index, for another data set; the next lookup reads it anew.
    void ForgetIndex();
    const aerolune::TSearchIndex& Index() const { return FIndex; }

    // The commands.
    void PrintReport();
    void SaveReportAsPdf();
    void CopyDesignValues();
    void FocusSearch();
    // Loads the station of a region file's row (or of the kept stations,
    // region MyStationsRegion) and refreshes the window.
    void GoToStation(int Region, int RecNo);
    // Called by every refresh: a change of station empties the search field.
    void StationShown();

    QAction* PrintAction = nullptr;
    QAction* SavePdfAction = nullptr;
    QAction* CopyValuesAction = nullptr;
    QAction* FindAction = nullptr;
    QAction* SiAction = nullptr;
    QAction* IpAction = nullptr;
    QMenu* ViewMenu = nullptr;
    QToolBar* SearchBar = nullptr;
    TStationSearchBox* SearchBox = nullptr;

  private:
    QMainWindow* FWindow;
    std::function<void()> FRefresh;
    std::function<int()> FMonthChoice;
    aerolune::UnitSystem FUnits;
    aerolune::TSearchIndex FIndex;
    bool FIndexBuilt = false;
    std::string FShownStation; // region, row and WMO number last shown
};
