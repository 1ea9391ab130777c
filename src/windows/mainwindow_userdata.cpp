// The user's own weather data in the main window: the commands at the top of
// the File menu, the search field and the map told when the user's stations
// change.
#include "mainwindow.h"

#include "mapwindow.h"
#include "noaadialog.h"
#include "reporttools.h"
#include "userdata.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>

void TMainWindow::SetupUserData() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    UserData = new TUserData(this, fileMenu, [this] { UpdateDisplay(); },
                             folder.toStdString() + "/");
    UserData->StationsChanged = [this] {
        ReportTools->InvalidateIndex();
        if (mapWindow && mapWindow->Loaded()) mapWindow->ReloadStations();
    };
    // File > Long-term values from NOAA...: one modeless dialog, kept while
    // the window lives so that a download goes on when it is hidden.
    auto* noaa = new QAction(QStringLiteral("Long-term values from &NOAA..."), this);
    noaa->setObjectName(QStringLiteral("NoaaLongTerm1"));
    fileMenu->insertAction(UserData->KeepAction, noaa);
    connect(noaa, &QAction::triggered, this, [this] {
        auto* dialog = findChild<TNoaaDialog*>();
        if (!dialog) dialog = new TNoaaDialog(this, UserData);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
}
