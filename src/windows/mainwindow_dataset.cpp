// The choice of data set in the main window: View > Data set and what
// changes with it.
#include "mainwindow.h"

#include "browsewindow.h"
#include "datasetmenu.h"
#include "globals.h"
#include "mapwindow.h"
#include "reporttools.h"
#include "textsplit.h"
#include "uiseams.h"
#include "weather.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

void TMainWindow::BuildDataSetMenu() {
    // Beside the units: before the entry that follows View > Units.
    QAction* before = nullptr;
    const QList<QAction*> items = viewMenu->actions();
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
        if (items[i]->menu() && items[i]->menu()->objectName() == QStringLiteral("Units1"))
            before = items[i + 1];
    dataSetMenu = new TDataSetMenu(viewMenu, before, [this] { ShowChosenDataSet(); });
    if (!dataSetMenu->Notice.isEmpty()) statusLine->showMessage(dataSetMenu->Notice);
}

void TMainWindow::ShowChosenDataSet() {
    const std::string wmo = Weather->WMONumber;
    const QString station = aerolune::FromBytes(Weather->Station);
    ReportTools->ForgetIndex();
    if (BrowseWindow) {
        BrowseWindow->fillOnNextActivate();
        if (BrowseWindow->isVisible()) BrowseWindow->fillOnFirstActivate();
    }
    const bool found = !wmo.empty() && Weather->FindStation(wmo, 4) != aerolune::NoStationChosen &&
                       aerolune::SameTextAscii(aerolune::TrimControlLeft(Weather->WMONumber), wmo);
    if (!found) {
        Weather->SetRegion(1);
        Weather->LoadStation(0);
    }
    if (mapWindow) mapWindow->ReloadStations();
    UpdateDisplay();
    const QString set = QString::fromLatin1(aerolune::DataSetTitle(aerolune::ChosenDataSet()));
    statusLine->showMessage(found ? QStringLiteral("%1 data set").arg(set)
                                  : QStringLiteral("%1 data set: %2 (WMO %3) is not in it.")
                                        .arg(set, station, QString::fromStdString(wmo)));
}
