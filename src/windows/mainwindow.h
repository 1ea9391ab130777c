// The main window: the current station in edit boxes, the report page, the
// daily profile chart, the lookup tabs and the menu commands.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <string>

class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextDocument;
class QTextTable;
class QTextBrowser;
class QToolButton;
class QWidget;
class TClickLabel;
class TDataSetMenu;
class TMapWindow;
class TReportTools;
namespace aerolune {
class TChartPanel;
class TPageReader;
class TPsychroView;
class TWeather;
enum class UnitSystem;
}

// Sets a box's text and shows its start; a read-only box also shows the whole
// text as its tooltip.
void ShowText(QLineEdit* box, const QString& text);

// The natural width of a table (no cell wraps) as the page's layout gives
// it, computed from the widths of its cells' text: each column as wide as
// its widest cell with its padding, in whole pixels, and the table's
// margins. -1 for a table with a border, padding or spanned cells.
qreal NaturalTableWidth(const QTextTable& table);

// The natural width of a report page's widest table (no cell wraps). Tables
// are computed by NaturalTableWidth; a page with other frames or tables is
// laid out on a copy.
qreal WidestReportTable(const QTextDocument& page);

class TMainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Copies the record into the window, rebuilds the report page and redraws
    // the profile chart.
    void UpdateDisplay();

    // Once the window is mapped, and before anything is painted, the run's
    // first report page is laid out.
    void setVisible(bool visible) override;

    // The generated report page, line by line.
    QStringList reportLines;

    // The menu and the widgets.
    QMenuBar* mainMenu = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* browseAction = nullptr;
    QAction* importRecordAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* exportTextAction = nullptr;
    QAction* exportXmlAction = nullptr;
    QAction* saveMapAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* searchMenu = nullptr;
    QMenu* highestMenu = nullptr;
    QAction* highestDryBulbAction = nullptr;
    QAction* highestWetBulbAction = nullptr;
    QMenu* lowestMenu = nullptr;
    QAction* lowestDryBulbAction = nullptr;
    QAction* lowestWetBulbAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* mapAction = nullptr;
    QAction* psychroChartAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* helpPageAction = nullptr;
    QAction* mailPageAction = nullptr;
    QAction* aboutAction = nullptr;
    // Alt+Left and Alt+Right: the keyboard's way to the step links.
    QAction* prevStationAction = nullptr;
    QAction* nextStationAction = nullptr;

    // The lookup column and the report page side by side.
    QSplitter* mainSplitter = nullptr;

    TClickLabel* prevStationLink = nullptr;
    TClickLabel* nextStationLink = nullptr;
    QTabWidget* lookupTabs = nullptr;
    QWidget* stationTab = nullptr;
    QWidget* placeNameTab = nullptr;
    QWidget* positionTab = nullptr;
    QWidget* wmoNumberTab = nullptr;
    QLineEdit* regionEdit = nullptr;
    QLineEdit* countryEdit = nullptr;
    QLineEdit* stateProvEdit = nullptr;
    QLineEdit* stationEdit = nullptr;
    QLineEdit* placeCountryEdit = nullptr;
    QLineEdit* placeNameEdit = nullptr;
    QToolButton* pickCountryButton = nullptr;
    QToolButton* pickPlaceButton = nullptr;
    QToolButton* findPlaceButton = nullptr;
    QLineEdit* latitudeEdit = nullptr;
    QLineEdit* longitudeEdit = nullptr;
    QLabel* latitudeSideLabel = nullptr;
    QLabel* longitudeSideLabel = nullptr;
    QToolButton* findNearestButton = nullptr;
    QLabel* distanceLabel = nullptr;
    QToolButton* mapButton = nullptr;
    QLineEdit* mapQueryEdit = nullptr;
    QLineEdit* wmoNumberEdit = nullptr;
    QToolButton* findWmoButton = nullptr;
    QTextBrowser* reportView = nullptr;
    QLabel* profileCaption = nullptr;
    QComboBox* profileMonthCombo = nullptr;
    aerolune::TChartPanel* profileChart = nullptr;
    QStatusBar* statusLine = nullptr;
    // Units, print and PDF, the spreadsheet copy and the station search.
    TReportTools* ReportTools = nullptr;
    // View > Data set: typical year or long term.
    TDataSetMenu* dataSetMenu = nullptr;
    // The station map, made when first asked for (not at start-up).
    TMapWindow* mapWindow = nullptr;
    TMapWindow* MapWindow();
    // The psychrometric chart window, made when first shown; it follows the
    // current station from then on.
    aerolune::TPsychroView* psychroView = nullptr;

    // The value of a report tag for the current station ("???" for an
    // unknown name). Text values are HTML-escaped.
    std::string ReportTagValue(const std::string& TagString) const;
    // Redraws the profile chart for the month chosen in profileMonthCombo.
    void DrawProfile();
    // Shows the current station in the map and chart windows that are open.
    void FollowStation();

  public slots:
    void showStartStation();
    void showPrevStation();
    void showNextStation();
    void exitProgram();
    void showProfileMonth();
    // Lookups of the tabs.
    void pickPlaceCountry();
    void pickPlace();
    void findNearestPlace();
    void findNearestPosition();
    void findWmoNumber();
    void openMap();
    void takeMapQuery();
    // Menu commands.
    void showBrowseWindow();
    void importRecord();
    void copyRecord();
    void exportText();
    void exportXml();
    void searchHighestDryBulb();
    void searchHighestWetBulb();
    void searchLowestDryBulb();
    void searchLowestWetBulb();
    void showPsychroChart();
    void openHelpPage();
    void openMailPage();
    void showAbout();
    void showMapWindow();
    void saveMapAsPng();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowReport();
    // Shows the data set chosen last: the same station when the set holds
    // its WMO number, else the start station; the lists read from the other
    // set are read anew.
    void ShowChosenDataSet();
    void BuildDataSetMenu();
    void FindNearestToPosition();
    void ExtremeSearch(bool highest, int column);
    void ExportAndOpen(bool xml);
    void ConnectHandlers();
    void SetupProfileChart();
    void BuildMenu();
    // File > Open weather data..., Keep in my stations, Remove from my stations.
    void SetupUserData();
    void BuildStepActions();
    void BuildTabs();
    void AddLookupTab(QWidget* page, const QString& caption);
    // The window's size, place and splitter position of the last run.
    void ReadSettings();
    void WriteSettings() const;
    // Shows the station of the last run when its row still holds it; false
    // when there is none to show.
    bool ShowLastStation();
    // Without a size of the last run: wide enough for the report page, inside
    // the screen, centred on it.
    void FitReport();
    bool FGeometryRestored = false;
    // The report's scroll bar is shown until the first page is (the
    // constructor, ShowFirstPage).
    bool FReportBarUntilShown = false;
    // The run's first page waits for the window to be mapped: the view then
    // has its final width, and the page is laid out once, at that width,
    // before the first frame is painted. FFirstPage holds it meanwhile, and
    // FFirstDocument the page read into a document of the view's settings
    // where the window's first size needed it read.
    bool FReportStarted = false;
    bool FFirstPagePending = false;
    QString FFirstPage;
    QTextDocument* FFirstDocument = nullptr;
    qreal FFirstWidest = -1; // the widest table of FFirstDocument, where known
    // The page of the station the window is likely to open with, read while
    // the widgets are made; ShowReport takes it where the page is the same.
    std::unique_ptr<aerolune::TPageReader> FPageReader;
    void ReadFirstPageAhead();
    void TakeReadPage();
    // Shows the first page if it still waits, then lets the scroll bar follow
    // the page.
    void ShowFirstPage();
    // Forgets a first page not shown yet (a later page takes its place).
    void DropFirstPage();
    // The page with its tables at their natural widths: the first page while
    // it waits, else the page shown.
    const QTextDocument& FittedPage();
    // The report page of a station in a unit system: the template with its
    // tags replaced, the user's station's origin included.
    static std::string MakeReportPage(const aerolune::TWeather& Station,
                                      aerolune::UnitSystem Units);
    // Saves the page in the cache folder; false where it cannot be written.
    bool SaveReportPage(const std::string& content);
    // Saves the page in the cache folder and shows it.
    void ShowReportPage(const std::string& content);
};
