// The user's own weather data in the main window: the commands at the top of
// the File menu, the search field and the map told when the user's stations
// change.
#include "mainwindow.h"

#include "mapwindow.h"
#include "reporttools.h"
#include "userdata.h"

#include <QStandardPaths>

void TMainWindow::SetupUserData() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    UserData = new TUserData(this, fileMenu, [this] { UpdateDisplay(); },
                             folder.toStdString() + "/");
    UserData->StationsChanged = [this] {
        ReportTools->InvalidateIndex();
        if (mapWindow && mapWindow->Loaded()) mapWindow->ReloadStations();
    };
}
