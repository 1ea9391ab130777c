#include "reporttools.h"

#include "dataset.h"
#include "designvalues.h"
#include "folders.h"
#include "globals.h"
#include "lineio.h"
#include "reportextras.h"
#include "reportprint.h"
#include "stationsearchbox.h"
#include "uiseams.h"
#include "unitsetting.h"
#include "userdata.h"
#include "userfiles.h"
#include "weather.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>


using namespace aerolune;

namespace {
std::string ReadTemplate() {
    return ReadWholeFile(AppFolder + "Report/template.htm");
}
} // namespace

TReportTools::TReportTools(QMainWindow* window, QMenu* fileMenu, std::function<void()> refresh,
                           std::function<int()> monthChoice)
    : QObject(window), FWindow(window), FRefresh(std::move(refresh)),
      FMonthChoice(std::move(monthChoice)), FUnits(LoadUnitSystem()) {
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, FWindow);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    PrintAction = action("PrintReport1", QStringLiteral("&Print report..."));
    PrintAction->setShortcut(QKeySequence::Print);
    SavePdfAction = action("SaveReportPdf1", QStringLiteral("Save report as P&DF..."));
    CopyValuesAction = action("CopyDesignValues1", QStringLiteral("Copy design &values"));
    FindAction = action("FindStation1", QStringLiteral("&Find station"));
    FindAction->setShortcut(QKeySequence::Find);
    FWindow->addAction(FindAction);

    // File menu: the spreadsheet copy right after the designed clipboard
    // copy, print and PDF in a group of their own before the last separator
    // (the one above Exit).
    const QList<QAction*> items = fileMenu->actions();
    QAction* lastSeparator = nullptr;
    QAction* afterCopy = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->isSeparator()) lastSeparator = items[i];
        if (items[i]->objectName() == QStringLiteral("copyAction") && i + 1 < items.size())
            afterCopy = items[i + 1];
    }
    fileMenu->insertAction(afterCopy ? afterCopy : lastSeparator, CopyValuesAction);
    fileMenu->insertSeparator(lastSeparator);
    fileMenu->insertAction(lastSeparator, PrintAction);
    fileMenu->insertAction(lastSeparator, SavePdfAction);

    // The window's View menu when it has one, else a View menu of our own
    // after the File menu.
    QMenuBar* bar = FWindow->menuBar();
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->title() == QStringLiteral("&View")) ViewMenu = a->menu();
    if (ViewMenu) {
        ViewMenu->addSeparator();
    } else {
        ViewMenu = new QMenu(QStringLiteral("&View"), FWindow);
        ViewMenu->setObjectName(QStringLiteral("View1"));
        const QList<QAction*> menus = bar->actions();
        bar->insertMenu(menus.size() > 1 ? menus[1] : nullptr, ViewMenu);
    }
    QMenu* units = ViewMenu->addMenu(QStringLiteral("&Units"));
    units->setObjectName(QStringLiteral("Units1"));
    auto* group = new QActionGroup(this);
    SiAction = units->addAction(QStringLiteral("&SI (\u00B0C, m, kPa, m/s)"));
    SiAction->setObjectName(QStringLiteral("UnitsSI1"));
    IpAction = units->addAction(QStringLiteral("&IP (\u00B0F, ft, psia, mph)"));
    IpAction->setObjectName(QStringLiteral("UnitsIP1"));
    for (QAction* a : {SiAction, IpAction}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    (FUnits == UnitSystem::SI ? SiAction : IpAction)->setChecked(true);
    ViewMenu->addAction(FindAction);

    SearchBox = new TStationSearchBox(FIndex);
    SearchBox->setMinimumWidth(320);
    SearchBar = new QToolBar(QStringLiteral("Search"), FWindow);
    SearchBar->setObjectName(QStringLiteral("SearchBar"));
    SearchBar->setMovable(false);
    SearchBar->addWidget(SearchBox);
    FWindow->addToolBar(Qt::TopToolBarArea, SearchBar);

    connect(PrintAction, &QAction::triggered, this, &TReportTools::PrintReport);
    connect(SavePdfAction, &QAction::triggered, this, &TReportTools::SaveReportAsPdf);
    connect(CopyValuesAction, &QAction::triggered, this, &TReportTools::CopyDesignValues);
    connect(FindAction, &QAction::triggered, this, &TReportTools::FocusSearch);
    connect(SiAction, &QAction::triggered, this, [this] { SetUnits(UnitSystem::SI); });
    connect(IpAction, &QAction::triggered, this, [this] { SetUnits(UnitSystem::IP); });
    connect(SearchBox, &TStationSearchBox::StationChosen, this, &TReportTools::GoToStation);
    SearchBox->BeforeSearch = [this] {
        if (!FIndexBuilt) BuildIndex();
    };
    SearchBox->Units = [this] { return FUnits; };
    connect(SearchBox, &TStationSearchBox::Message, this,
            [this](const QString& text) { FWindow->statusBar()->showMessage(text); });
}

void TReportTools::StationShown() {
    // A query of the station before is no longer what the window shows.
    const std::string shown = std::to_string(Weather->Region) + '/' +
                              std::to_string(Weather->RecNo) + '/' + Weather->WMONumber;
    if (shown == FShownStation) return;
    FShownStation = shown;
    if (!SearchBox->text().isEmpty()) SearchBox->clear();
}

void TReportTools::SetUnits(UnitSystem Units) {
    RunCommand(FWindow, [this, Units] {
        FUnits = Units;
        (Units == UnitSystem::SI ? SiAction : IpAction)->setChecked(true);
        SaveUnitSystem(Units);
        FRefresh();
    });
}

void TReportTools::ForgetIndex() {
    FIndex = TSearchIndex();
    FIndexBuilt = false;
}

void TReportTools::BuildIndex() {
    // A region file that cannot be read is reported by the command that
    // reads it; the search covers the others.
    RunCommand(FWindow, [this] { FIndex.LoadRegionFiles(true); });
    RunCommand(FWindow, [this] { AddKeptStations(FIndex); });
    RunCommand(FWindow, [this] { FIndex.LoadPlaceFiles(AppFolder + DataPath("Places/")); });
    FIndexBuilt = true;
}

void TReportTools::PrintReport() {
    RunCommand(FWindow, [this] {
        const TReportSheet sheet =
            MakeReportSheet(*Weather, ReadTemplate(), FMonthChoice(), FUnits,
                            AppFolder + DataPath("SOURCES.csv"), ReportExtrasFor(*Weather),
                            UserOriginHtml(), UserSourceText());
        QPrinter printer(QPrinter::HighResolution);
        SetupReportPage(printer, FUnits);
        printer.setDocName(ReportPdfName(*Weather).chopped(4));
        QPrintDialog dialog(&printer, FWindow);
        if (Seams().execDialog(&dialog) != QDialog::Accepted) return;
        PaintReportSheet(printer, sheet);
    });
}

void TReportTools::SaveReportAsPdf() {
    RunCommand(FWindow, [this] {
        QString fileName = Seams().saveFileName(FWindow, QStringLiteral("Save report as PDF"),
                                                SaveStartPath(ReportPdfName(*Weather)),
                                                QStringLiteral("PDF files (*.pdf)"));
        if (fileName.isEmpty()) return;
        if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            fileName += QStringLiteral(".pdf");
        const bool existed = QFileInfo::exists(fileName);
        const TReportSheet sheet =
            MakeReportSheet(*Weather, ReadTemplate(), FMonthChoice(), FUnits,
                            AppFolder + DataPath("SOURCES.csv"), ReportExtrasFor(*Weather),
                            UserOriginHtml(), UserSourceText());
        SaveReportPdf(fileName, sheet, FUnits);
        RememberSaveFolder(fileName);
        FWindow->statusBar()->showMessage(SavedMessage(fileName, existed));
    });
}

void TReportTools::CopyDesignValues() {
    RunCommand(FWindow, [this] {
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(DesignValuesTsv(*Weather, FUnits, ReportExtrasFor(*Weather))));
    });
}

void TReportTools::FocusSearch() {
    SearchBox->setFocus(Qt::ShortcutFocusReason);
    SearchBox->selectAll();
}

void TReportTools::GoToStation(int Region, int RecNo) {
    if (Region == MyStationsRegion) {
        ShowKeptStation(RecNo);
        return;
    }
    RunCommand(FWindow, [this, Region, RecNo] {
        Weather->SetRegion(Region);
        Weather->LoadStation(RecNo);
        FRefresh();
    });
}
