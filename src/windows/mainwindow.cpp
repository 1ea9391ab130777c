#include "mainwindow.h"

#include "chartpanel.h"
#include "clicklabel.h"
#include "firstframe.h"
#include "fixedpoint.h"
#include "globals.h"
#include "mapwindow.h"
#include "pagereader.h"
#include "profilechart.h"
#include "psychroview.h"
#include "reporttools.h"
#include "screenfit.h"
#include "uiseams.h"
#include "unitsetting.h"
#include "weather.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using aerolune::FormatFixed;
using aerolune::FromBytes;
using aerolune::RunCommand;

namespace {

// The settings keys of the main window, each used for reading and writing.
const char* const GeometryKey = "MainWindow/geometry";
const char* const SplitterKey = "MainWindow/splitter";
// The station and the lookup tab shown last, to come back to at the next start.
const char* const RegionKey = "MainWindow/region";
const char* const RowKey = "MainWindow/row";
const char* const WmoKey = "MainWindow/wmo";
const char* const TabKey = "MainWindow/tab";

// The designed client area, the status bar included: the window's default
// and smallest size.
constexpr QSize DesignedClientSize(673, 500);

QLineEdit* MakeEdit(const char* name, int minWidth, bool readOnly) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(minWidth);
    e->setReadOnly(readOnly);
    return e;
}

QToolButton* MakeButton(const char* name, const QString& caption) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(false);
    return b;
}

QLabel* MakeGreyLabel(const char* name, const QString& caption) {
    auto* l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: gray"));
    return l;
}

// A box and what stands beside it, as one field of a form row.
QWidget* Beside(QWidget* box, QWidget* extra) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    row->addWidget(extra);
    return w;
}

// A tab page whose rows are captions sized to their text, right-aligned,
// each left of its box.
QFormLayout* FormPage(QWidget* page) {
    auto* form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

} // namespace

void ShowText(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
    if (box->isReadOnly()) box->setToolTip(text);
}

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Aerolune Viewer"));
    ReadFirstPageAhead();

    BuildMenu();
    BuildStepActions();

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(8, 4, 8, 8);
    mainSplitter = new QSplitter(Qt::Horizontal, client);
    mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    mainSplitter->setChildrenCollapsible(false);
    clientLayout->addWidget(mainSplitter);

    // Left: the lookup tabs, the month of the profile, the profile chart.
    auto* left = new QWidget(mainSplitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    lookupTabs = new QTabWidget(left);
    lookupTabs->setObjectName(QStringLiteral("lookupTabs"));
    lookupTabs->setUsesScrollButtons(false);
    lookupTabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    BuildTabs();
    // Every tab caption in full, and at least the designed size.
    lookupTabs->setMinimumSize(QSize(303, 202).expandedTo(lookupTabs->minimumSizeHint()));
    leftLayout->addWidget(lookupTabs);

    auto* monthRow = new QHBoxLayout;
    profileCaption = new QLabel(QStringLiteral("Daily temperature profile"), left);
    profileCaption->setObjectName(QStringLiteral("profileCaption"));
    profileCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    profileMonthCombo = new QComboBox(left);
    profileMonthCombo->setObjectName(QStringLiteral("profileMonthCombo"));
    profileMonthCombo->setEditable(false);
    profileMonthCombo->setMinimumWidth(149);
    // Each item carries the month it stands for (0 = January), or the record's
    // hottest or coldest month.
    const char* const months[] = {"January", "February", "March",     "April",
                                  "May",     "June",     "July",      "August",
                                  "September", "October", "November", "December"};
    for (int m = 0; m < 12; ++m)
        profileMonthCombo->addItem(QString::fromLatin1(months[m]), m);
    profileMonthCombo->addItem(QStringLiteral("Hot Month"), aerolune::HotMonthChoice);
    profileMonthCombo->addItem(QStringLiteral("Cold Month"), aerolune::ColdMonthChoice);
    profileMonthCombo->setCurrentIndex(profileMonthCombo->findData(aerolune::HotMonthChoice));
    profileCaption->setBuddy(profileMonthCombo);
    monthRow->addWidget(profileCaption, 1);
    monthRow->addWidget(profileMonthCombo, 1);
    leftLayout->addLayout(monthRow);

    profileChart = new aerolune::TChartPanel(left);
    profileChart->setObjectName(QStringLiteral("profileChart"));
    SetupProfileChart();
    profileChart->setMinimumSize(303, 217);
    profileChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    leftLayout->addWidget(profileChart, 1);

    // Right: the step links above the report page.
    auto* right = new QWidget(mainSplitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* linkRow = new QHBoxLayout;
    linkRow->addStretch(1);
    prevStationLink = new TClickLabel(QStringLiteral("<<- Prev"), right);
    prevStationLink->setObjectName(QStringLiteral("prevStationLink"));
    prevStationLink->setToolTip(QStringLiteral("Previous station (%1)")
                                    .arg(prevStationAction->shortcut().toString(
                                        QKeySequence::NativeText)));
    nextStationLink = new TClickLabel(QStringLiteral("Next->>"), right);
    nextStationLink->setObjectName(QStringLiteral("nextStationLink"));
    nextStationLink->setToolTip(QStringLiteral("Next station (%1)")
                                    .arg(nextStationAction->shortcut().toString(
                                        QKeySequence::NativeText)));
    linkRow->addWidget(prevStationLink);
    linkRow->addSpacing(16);
    linkRow->addWidget(nextStationLink);
    rightLayout->addLayout(linkRow);
    connect(prevStationLink, &TClickLabel::clicked, this, &TMainWindow::showPrevStation);
    connect(nextStationLink, &TClickLabel::clicked, this, &TMainWindow::showNextStation);

    reportView = new QTextBrowser(right);
    reportView->setObjectName(QStringLiteral("reportView"));
    reportView->setOpenLinks(false);
    reportView->setMinimumSize(348, 300);
    // The report page is laid out anew whenever the width of its view
    // changes. Shown as needed from the start, the scroll bar would appear
    // only after a first layout of the page, which then needs a second one;
    // shown until the window is (see showEvent), the page is laid out once.
    reportView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FReportBarUntilShown = true;
    rightLayout->addWidget(reportView, 1);

    mainSplitter->addWidget(left);
    mainSplitter->addWidget(right);
    mainSplitter->setStretchFactor(0, 1);
    mainSplitter->setStretchFactor(1, 1);

    statusLine = new QStatusBar(this);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setSizeGripEnabled(true);
    setStatusBar(statusLine);

    // The designed size is the default and the smallest; a larger font may
    // ask for more, which the layouts then give.
    const QSize designed(DesignedClientSize.width(),
                         DesignedClientSize.height() + menuBar()->sizeHint().height());
    setMinimumSize(designed.expandedTo(minimumSizeHint()));
    resize(minimumSize());
    move(309, 65);
    ReadSettings();
    aerolune::FitIntoScreen(*this);

    ConnectHandlers();
    ReportTools = new TReportTools(
        this, fileMenu, [this] { UpdateDisplay(); },
        [this] { return profileMonthCombo->currentData().toInt(); });
    SetupUserData();
    BuildDataSetMenu();
    if (!ShowLastStation()) showStartStation();
    if (!FGeometryRestored) FitReport();
}

namespace {

// Loads the station of the last run into W; false where there is none, or
// its row no longer holds it (the data may have changed since).
bool LoadLastStation(aerolune::TWeather& W) {
    QSettings settings;
    const int region = settings.value(QLatin1String(RegionKey), 0).toInt();
    const int row = settings.value(QLatin1String(RowKey), 0).toInt();
    const std::string wmo = settings.value(QLatin1String(WmoKey)).toString().toStdString();
    if (region < 1 || region > 7 || row < 1 || wmo.empty()) return false;
    try {
        W.SetRegion(region);
        W.LoadStation(row);
    } catch (...) {
        return false;
    }
    return W.Region == region && W.RecNo == row && W.WMONumber == wmo;
}

} // namespace

void TMainWindow::ReadFirstPageAhead() {
    // The station ShowLastStation or showStartStation will show, in the
    // units the report tools will start with, without a user's station
    // (none is shown yet).
    aerolune::TWeather station;
    std::string content;
    try {
        if (!LoadLastStation(station)) {
            station.SetRegion(1);
            station.LoadStation(0);
        }
        content = MakeReportPage(station, aerolune::LoadUnitSystem());
    } catch (...) {
        return; // the window says what went wrong when it shows the station
    }
    // The font the report view will give its page (the view is not made yet).
    FPageReader = std::make_unique<aerolune::TPageReader>(
        aerolune::FromBytes(content), QApplication::font("QTextBrowser"));
}

bool TMainWindow::ShowLastStation() {
    QSettings settings;
    const int tab = settings.value(QLatin1String(TabKey), -1).toInt();
    if (tab >= 0 && tab < lookupTabs->count()) lookupTabs->setCurrentIndex(tab);
    // Anything but the station of the last run starts at the designed first
    // station, silently.
    if (!LoadLastStation(*Weather)) return false;
    return RunCommand(this, [this] {
        reportLines.clear();
        UpdateDisplay();
    });
}

namespace {

// Widths as the text layout keeps them, in 64ths of a pixel.
int Fixed(qreal v) { return qRound(v * 64); }

// The widest line of a table cell's text, unwrapped, in 64ths of a pixel;
// -1 for a cell without text. Laid out apart from the page, whose own
// layouts stay as they are.
int CellTextWidth(const QTextTableCell& cell, const QFont& pageFont) {
    int widest = -1;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || block.length() <= 1) continue;
        QTextLayout text(block.text(), pageFont);
        text.setFormats(block.textFormats());
        QTextOption unwrapped = text.textOption();
        unwrapped.setWrapMode(QTextOption::ManualWrap);
        text.setTextOption(unwrapped);
        text.beginLayout();
        for (QTextLine line = text.createLine(); line.isValid(); line = text.createLine())
            line.setLineWidth(1e7);
        text.endLayout();
        const QTextBlockFormat format = block.blockFormat();
        const int width = Fixed(text.maximumWidth()) + Fixed(format.leftMargin()) +
                          Fixed(format.rightMargin());
        if (width > 0) widest = std::max(widest, width);
    }
    return widest;
}

} // namespace

qreal NaturalTableWidth(const QTextTable& table) {
    const QTextTableFormat format = table.format();
    if (format.border() != 0 || format.padding() != 0) return -1;
    const QFont pageFont = table.document()->defaultFont();
    std::vector<int> columns(static_cast<size_t>(table.columns()), 0);
    for (int row = 0; row < table.rows(); ++row)
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.columnSpan() != 1 || cell.rowSpan() != 1) return -1;
            // A cell without padding of its own has the table's.
            const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            const auto padding = [&](QTextFormat::Property side, qreal own) {
                return Fixed(cellFormat.hasProperty(side) ? own : format.cellPadding());
            };
            const int text = std::max(CellTextWidth(cell, pageFont), 0);
            int& width = columns[static_cast<size_t>(column)];
            width = std::max(width,
                             text +
                                 padding(QTextFormat::TableCellLeftPadding,
                                         cellFormat.leftPadding()) +
                                 padding(QTextFormat::TableCellRightPadding,
                                         cellFormat.rightPadding()));
        }
    // Each column takes whole pixels, at least one.
    int total = 0;
    for (int width : columns)
        total += (std::max(width, 64) + 63) / 64 * 64;
    return total / 64.0 + format.leftMargin() + format.rightMargin();
}

namespace {

// The natural width of a page's widest child frame, laid out on a copy whose
// tables do not collapse their borders, which lays out in about half the
// time and gives the same widths while the page's cell borders run along the
// rows only.
qreal LaidOutWidestFrame(const QTextDocument& page) {
    std::unique_ptr<QTextDocument> copy(page.clone());
    for (QTextFrame* frame : copy->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorderCollapse(false);
            format.setCellSpacing(0);
            table->setFormat(format);
        }
    }
    copy->setTextWidth(-1);
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    qreal widest = 0;
    for (QTextFrame* frame : copy->rootFrame()->childFrames())
        widest = std::max(widest, layout->frameBoundingRect(frame).width());
    return widest;
}

} // namespace

qreal WidestReportTable(const QTextDocument& page) {
    qreal widest = 0;
    for (QTextFrame* frame : page.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(frame);
        const qreal width = table ? NaturalTableWidth(*table) : -1;
        if (width < 0) return LaidOutWidestFrame(page);
        widest = std::max(widest, width);
    }
    return widest;
}

void TMainWindow::FitReport() {
    // The report page's widest table at its natural width (no cell wraps),
    // beside the left column, as far as the screen allows; never below the
    // designed size.
    const QTextDocument& page = FittedPage();
    const qreal tables =
        FFirstPagePending && FFirstWidest >= 0 ? FFirstWidest : WidestReportTable(page);
    const int reportWidth = static_cast<int>(std::ceil(tables + 2 * page.documentMargin())) +
                            2 * reportView->frameWidth() +
                            reportView->verticalScrollBar()->sizeHint().width() + 8;
    const int leftWidth = mainSplitter->widget(0)->minimumSizeHint().width();
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    QSize wanted(margins.left() + leftWidth + mainSplitter->handleWidth() + reportWidth +
                     margins.right(),
                 std::max(height(), 720));
    QRect free(QPoint(0, 0), wanted);
    if (const QScreen* screen = this->screen()) {
        free = screen->availableGeometry();
        // The window frame takes a little beyond the client area.
        wanted = wanted.boundedTo(free.size() - QSize(16, 48));
    }
    resize(wanted.expandedTo(minimumSize()));
    move(free.topLeft() + QPoint(std::max(0, (free.width() - width()) / 2),
                                 std::max(0, (free.height() - height() - 32) / 2)));
    // The left column keeps its size; the report takes the rest.
    mainSplitter->setSizes({leftWidth, std::max(reportWidth, width() - leftWidth)});
}

void TMainWindow::setVisible(bool visible) {
    QMainWindow::setVisible(visible);
    // Mapped now, every size settled, nothing painted yet.
    if (visible) ShowFirstPage();
}

void TMainWindow::BuildStepActions() {
    prevStationAction = new QAction(QStringLiteral("Previous station"), this);
    prevStationAction->setObjectName(QStringLiteral("prevStationAction"));
    prevStationAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    nextStationAction = new QAction(QStringLiteral("Next station"), this);
    nextStationAction->setObjectName(QStringLiteral("nextStationAction"));
    nextStationAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    for (QAction* a : {prevStationAction, nextStationAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(prevStationAction, &QAction::triggered, this, &TMainWindow::showPrevStation);
    connect(nextStationAction, &QAction::triggered, this, &TMainWindow::showNextStation);
}

void TMainWindow::ReadSettings() {
    QSettings settings;
    const QByteArray geometry = settings.value(QLatin1String(GeometryKey)).toByteArray();
    if (!geometry.isEmpty()) FGeometryRestored = restoreGeometry(geometry);
    const QByteArray split = settings.value(QLatin1String(SplitterKey)).toByteArray();
    if (!split.isEmpty()) mainSplitter->restoreState(split);
}

void TMainWindow::WriteSettings() const {
    QSettings settings;
    settings.setValue(QLatin1String(GeometryKey), saveGeometry());
    settings.setValue(QLatin1String(SplitterKey), mainSplitter->saveState());
    settings.setValue(QLatin1String(TabKey), lookupTabs->currentIndex());
    if (Weather && Weather->Region >= 1 && Weather->RecNo >= 1 && !Weather->WMONumber.empty()) {
        settings.setValue(QLatin1String(RegionKey), Weather->Region);
        settings.setValue(QLatin1String(RowKey), Weather->RecNo);
        settings.setValue(QLatin1String(WmoKey), QString::fromStdString(Weather->WMONumber));
    }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    WriteSettings();
    QMainWindow::closeEvent(event);
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildMenu() {
    mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    fileMenu = mainMenu->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    browseAction = action(fileMenu, "browseAction", QStringLiteral("&Browse..."));
    importRecordAction =
        action(fileMenu, "importRecordAction", QStringLiteral("&Import ASHRAE record"));
    fileMenu->addSeparator();
    copyAction = action(fileMenu, "copyAction", QStringLiteral("&Copy to Clipboard"));
    exportTextAction = action(fileMenu, "exportTextAction", QStringLiteral("Export to &text"));
    exportXmlAction = action(fileMenu, "exportXmlAction", QStringLiteral("Export to &XML"));
    saveMapAction = action(fileMenu, "saveMapAction", QStringLiteral("Save &map as PNG..."));
    fileMenu->addSeparator();
    exitAction = action(fileMenu, "exitAction", QStringLiteral("&Exit"));
    connect(exitAction, &QAction::triggered, this, &TMainWindow::exitProgram);

    searchMenu = mainMenu->addMenu(QStringLiteral("&Search"));
    searchMenu->setObjectName(QStringLiteral("searchMenu"));
    highestMenu = searchMenu->addMenu(QStringLiteral("&highest"));
    highestMenu->setObjectName(QStringLiteral("highestMenu"));
    highestDryBulbAction = action(highestMenu, "highestDryBulbAction", QStringLiteral("&Dry bulb"));
    highestWetBulbAction = action(highestMenu, "highestWetBulbAction", QStringLiteral("&Wet bulb"));
    lowestMenu = searchMenu->addMenu(QStringLiteral("&Lowest"));
    lowestMenu->setObjectName(QStringLiteral("lowestMenu"));
    lowestDryBulbAction = action(lowestMenu, "lowestDryBulbAction", QStringLiteral("&Dry bulb"));
    lowestWetBulbAction = action(lowestMenu, "lowestWetBulbAction", QStringLiteral("&Wet bulb"));

    viewMenu = mainMenu->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    mapAction = action(viewMenu, "mapAction", QStringLiteral("&Map"));
    psychroChartAction =
        action(viewMenu, "psychroChartAction", QStringLiteral("&Psychrometric chart"));

    helpMenu = mainMenu->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpPageAction = action(helpMenu, "helpPageAction", QStringLiteral("&Information page"));
    mailPageAction = action(helpMenu, "mailPageAction", QStringLiteral("&Email me for help"));
    helpMenu->addSeparator();
    aboutAction = action(helpMenu, "aboutAction", QStringLiteral("&About"));
}

void TMainWindow::AddLookupTab(QWidget* page, const QString& caption) {
    lookupTabs->addTab(page, caption);
}

void TMainWindow::BuildTabs() {
    stationTab = new QWidget;
    stationTab->setObjectName(QStringLiteral("stationTab"));
    QFormLayout* station = FormPage(stationTab);
    regionEdit = MakeEdit("regionEdit", 160, true);
    countryEdit = MakeEdit("countryEdit", 160, true);
    stateProvEdit = MakeEdit("stateProvEdit", 160, true);
    stationEdit = MakeEdit("stationEdit", 160, true);
    station->addRow(QStringLiteral("Region"), regionEdit);
    station->addRow(QStringLiteral("Country"), countryEdit);
    station->addRow(QStringLiteral("State/Prov"), stateProvEdit);
    station->addRow(QStringLiteral("Station Name"), stationEdit);

    placeNameTab = new QWidget;
    placeNameTab->setObjectName(QStringLiteral("placeNameTab"));
    QFormLayout* place = FormPage(placeNameTab);
    placeCountryEdit = MakeEdit("placeCountryEdit", 160, true);
    placeNameEdit = MakeEdit("placeNameEdit", 160, true);
    pickCountryButton = MakeButton("pickCountryButton", QString());
    pickPlaceButton = MakeButton("pickPlaceButton", QString());
    pickCountryButton->setArrowType(Qt::DownArrow);
    pickPlaceButton->setArrowType(Qt::DownArrow);
    pickCountryButton->setToolTip(QStringLiteral("Pick a country"));
    pickPlaceButton->setToolTip(QStringLiteral("Pick a place of the country"));
    findPlaceButton = MakeButton("findPlaceButton", QStringLiteral("Find"));
    place->addRow(QStringLiteral("Country"), Beside(placeCountryEdit, pickCountryButton));
    place->addRow(QStringLiteral("Place name"), Beside(placeNameEdit, pickPlaceButton));
    place->addRow(QString(), findPlaceButton);

    positionTab = new QWidget;
    positionTab->setObjectName(QStringLiteral("positionTab"));
    QFormLayout* position = FormPage(positionTab);
    latitudeEdit = MakeEdit("latitudeEdit", 73, false);
    longitudeEdit = MakeEdit("longitudeEdit", 73, false);
    latitudeSideLabel = MakeGreyLabel("latitudeSideLabel", QStringLiteral("North/South"));
    longitudeSideLabel = MakeGreyLabel("longitudeSideLabel", QStringLiteral("East/West"));
    findNearestButton = MakeButton("findNearestButton", QStringLiteral("Find"));
    distanceLabel = MakeGreyLabel("distanceLabel", QStringLiteral("[km] away"));
    mapButton = MakeButton("mapButton", QStringLiteral("Map"));
    mapQueryEdit = MakeEdit("mapQueryEdit", 168, false);
    mapQueryEdit->setToolTip(QStringLiteral("Paste a latitude and a longitude, separated by a comma"));
    position->addRow(QStringLiteral("Latitude"), Beside(latitudeEdit, latitudeSideLabel));
    position->addRow(QStringLiteral("Longitude"), Beside(longitudeEdit, longitudeSideLabel));
    position->addRow(findNearestButton, distanceLabel);
    position->addRow(mapButton, mapQueryEdit);

    wmoNumberTab = new QWidget;
    wmoNumberTab->setObjectName(QStringLiteral("wmoNumberTab"));
    QFormLayout* wmo = FormPage(wmoNumberTab);
    wmoNumberEdit = MakeEdit("wmoNumberEdit", 135, false);
    findWmoButton = MakeButton("findWmoButton", QStringLiteral("Find"));
    wmo->addRow(QStringLiteral("WMO Number"), wmoNumberEdit);
    wmo->addRow(QString(), findWmoButton);

    AddLookupTab(stationTab, QStringLiteral("Station"));
    AddLookupTab(placeNameTab, QStringLiteral("Place Name"));
    AddLookupTab(positionTab, QStringLiteral("Lat/Long"));
    AddLookupTab(wmoNumberTab, QStringLiteral("WMO Number"));
    lookupTabs->setCurrentWidget(placeNameTab);
}

void TMainWindow::showStartStation() {
    RunCommand(this, [this] {
        reportLines.clear();
        Weather->SetRegion(1);
        Weather->LoadStation(0);
        UpdateDisplay();
    });
}

void TMainWindow::UpdateDisplay() {
    const aerolune::TWeather& w = *Weather;
    ShowText(regionEdit, QString::fromStdString(aerolune::FormatInt(w.Region)));
    ShowText(countryEdit, FromBytes(w.Country));
    ShowText(placeCountryEdit, FromBytes(w.Country));
    ShowText(placeNameEdit, FromBytes(w.Station));
    ShowText(stateProvEdit, FromBytes(w.ProvState));
    ShowText(stationEdit, FromBytes(w.Station));
    ShowText(latitudeEdit, QString::fromStdString(FormatFixed(w.Latitude, 2)));
    ShowText(longitudeEdit, QString::fromStdString(FormatFixed(w.Longitude, 2)));
    latitudeSideLabel->setText(QString::fromStdString(w.LatitudeWord()));
    longitudeSideLabel->setText(QString::fromStdString(w.LongitudeWord()));
    ShowText(wmoNumberEdit, FromBytes(w.WMONumber));
    if (ReportTools) ReportTools->StationShown();
    ShowReport();
    DrawProfile();
    FollowStation();
}

// The map and the psychrometric chart, once opened, show the current station
// in the units chosen under View > Units.
void TMainWindow::FollowStation() {
    const aerolune::UnitSystem units = ReportTools ? ReportTools->Units() : aerolune::UnitSystem::SI;
    if (mapWindow) {
        mapWindow->SetUnits(units);
        mapWindow->ShowCurrentStation();
    }
    if (psychroView) {
        psychroView->SetUnits(aerolune::TPsyUnits{units});
        psychroView->SetStation(*Weather);
    }
}

TMapWindow* TMainWindow::MapWindow() {
    if (!mapWindow) {
        mapWindow = new TMapWindow(this);
        connect(mapWindow, &TMapWindow::stationLoaded, this, &TMainWindow::UpdateDisplay);
        connect(mapWindow, &TMapWindow::saved, statusLine,
                [this](const QString& m) { statusLine->showMessage(m); });
        FollowStation();
    }
    return mapWindow;
}

void TMainWindow::showMapWindow() {
    TMapWindow* w = MapWindow();
    w->show();
    w->raise();
    w->activateWindow();
}

void TMainWindow::saveMapAsPng() { MapWindow()->SaveMapAsPngClick(); }

void TMainWindow::ConnectHandlers() {
    connect(profileMonthCombo, &QComboBox::currentIndexChanged, this, &TMainWindow::showProfileMonth);
    connect(pickCountryButton, &QToolButton::clicked, this, &TMainWindow::pickPlaceCountry);
    connect(pickPlaceButton, &QToolButton::clicked, this, &TMainWindow::pickPlace);
    connect(findPlaceButton, &QToolButton::clicked, this, &TMainWindow::findNearestPlace);
    connect(findNearestButton, &QToolButton::clicked, this, &TMainWindow::findNearestPosition);
    connect(findWmoButton, &QToolButton::clicked, this, &TMainWindow::findWmoNumber);
    connect(mapButton, &QToolButton::clicked, this, &TMainWindow::openMap);
    connect(mapQueryEdit, &QLineEdit::textChanged, this, &TMainWindow::takeMapQuery);
    connect(browseAction, &QAction::triggered, this, &TMainWindow::showBrowseWindow);
    connect(mapAction, &QAction::triggered, this, &TMainWindow::showMapWindow);
    connect(saveMapAction, &QAction::triggered, this, &TMainWindow::saveMapAsPng);
    connect(importRecordAction, &QAction::triggered, this, &TMainWindow::importRecord);
    connect(copyAction, &QAction::triggered, this, &TMainWindow::copyRecord);
    connect(exportTextAction, &QAction::triggered, this, &TMainWindow::exportText);
    connect(exportXmlAction, &QAction::triggered, this, &TMainWindow::exportXml);
    connect(highestDryBulbAction, &QAction::triggered, this, &TMainWindow::searchHighestDryBulb);
    connect(highestWetBulbAction, &QAction::triggered, this, &TMainWindow::searchHighestWetBulb);
    connect(lowestDryBulbAction, &QAction::triggered, this, &TMainWindow::searchLowestDryBulb);
    connect(lowestWetBulbAction, &QAction::triggered, this, &TMainWindow::searchLowestWetBulb);
    connect(psychroChartAction, &QAction::triggered, this, &TMainWindow::showPsychroChart);
    connect(helpPageAction, &QAction::triggered, this, &TMainWindow::openHelpPage);
    connect(mailPageAction, &QAction::triggered, this, &TMainWindow::openMailPage);
    connect(aboutAction, &QAction::triggered, this, &TMainWindow::showAbout);
}

void TMainWindow::showPrevStation() {
    RunCommand(this, [this] {
        Weather->PrevStation();
        UpdateDisplay();
    });
}

void TMainWindow::showNextStation() {
    RunCommand(this, [this] {
        Weather->NextStation();
        UpdateDisplay();
    });
}

void TMainWindow::exitProgram() {
    close();
}
