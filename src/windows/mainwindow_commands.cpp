// The commands of the File, Search and Help menus.
#include "mainwindow.h"

#include "aboutform.h"
#include "browsewindow.h"
#include "folders.h"
#include "globals.h"
#include "lineio.h"
#include "psychroview.h"
#include "uiseams.h"
#include "weather.h"

#include <QComboBox>
#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>

using aerolune::RunCommand;
using aerolune::Seams;

namespace {
// The two parts are joined as they stand, so AppFolder has to end with a separator and the
// relative path must not begin with one.
QString AppPath(const char* relative) {
    return QString::fromStdString(aerolune::AppFolder + relative);
}

// Puts the current directory back to the application folder when it goes out
// of scope, whatever happened: the region files are opened relative to it.
struct RestoreCurrentDir {
    ~RestoreCurrentDir() {
        // The error_code overload reports failure without throwing, which matters because this
        // destructor may run while an exception is unwinding. A failed change is ignored.
        std::error_code ec;
        std::filesystem::current_path(aerolune::AppFolder, ec);
    }
};
} // namespace

void TMainWindow::showBrowseWindow() {
    RunCommand(this, [] {
        BrowseWindow->show();
        BrowseWindow->raise();
        BrowseWindow->activateWindow();
        // Where the window system does not activate a tool window at once,
        // its first filling still happens now.
        if (BrowseWindow->FirstActivatePending()) BrowseWindow->fillOnFirstActivate();
    });
}

void TMainWindow::importRecord() {
    RunCommand(this, [this] {
        // Declared ahead of the dialog so that the early return on cancel and an exception from
        // the import both pass through its destructor.
        RestoreCurrentDir restore;
        const QString fileName =
            Seams().openFileName(this, QString(), QStringLiteral("ASHRAE tbl (*.tbl)"),
                                 QStringLiteral("tbl"), QStringLiteral("*.tbl"));
        // An empty name means no file was chosen; the record and the display stay as they were.
        if (fileName.isEmpty()) return;
        Weather->ImportWDV(fileName.toStdString());
        // The import changes the shared Weather record, not the widgets, so the window has to be
        // refilled from it afterwards.
        UpdateDisplay();
    });
}

void TMainWindow::copyRecord() {
    RunCommand(this, [] {
        std::vector<std::string> lines;
        Weather->ExportText(lines);
        std::string text;
        // Every line gets a CR LF, the last one too: "a" and "b" become "a\r\nb\r\n", and no lines
        // give an empty text.
        for (const auto& l : lines)
            text += l + "\r\n";
        QGuiApplication::clipboard()->setText(aerolune::FromBytes(text));
    });
}

// Has no RunCommand of its own; both callers wrap it. The file must be saved before the shell is
// asked to open it.
void TMainWindow::ExportAndOpen(bool xml) {
    std::vector<std::string> lines;
    if (xml)
        Weather->ExportXML(lines);
    else
        Weather->ExportText(lines);
    // The name is fixed for each format, so repeated exports go to the same path.
    const std::string fileName = aerolune::OutputFolder() + (xml ? "clima.xml" : "clima.txt");
    aerolune::SaveLines(fileName, lines);
    Seams().shellOpen(QString::fromStdString(fileName));
}

void TMainWindow::exportText() {
    RunCommand(this, [this] { ExportAndOpen(false); });
}

void TMainWindow::exportXml() {
    RunCommand(this, [this] { ExportAndOpen(true); });
}

// The direction becomes the comparison handed to FindExtreme, and the window then shows whatever
// Weather holds after the search. Callers look up the column by key before RunCommand is entered.
void TMainWindow::ExtremeSearch(bool highest, int column) {
    RunCommand(this, [this, highest, column] {
        Weather->FindExtreme(highest ? aerolune::Greater : aerolune::Less, column);
        UpdateDisplay();
    });
}

void TMainWindow::searchHighestDryBulb() {
    ExtremeSearch(true, aerolune::ColumnByKey("extreme_db_max"));
}
void TMainWindow::searchHighestWetBulb() {
    ExtremeSearch(true, aerolune::ColumnByKey("extreme_wb_max"));
}
void TMainWindow::searchLowestDryBulb() {
    ExtremeSearch(false, aerolune::ColumnByKey("extreme_db_min"));
}
void TMainWindow::searchLowestWetBulb() {
    ExtremeSearch(false, aerolune::ColumnByKey("extreme_wb_max"));
}

void TMainWindow::showPsychroChart() {
    if (!psychroView) {
        psychroView = new aerolune::TPsychroView(this);
        // A widget with a parent would otherwise be embedded in it; this flag makes it a separate
        // window that the main window still owns.
        psychroView->setWindowFlag(Qt::Window);
        // Units follow View > Units here.
        psychroView->UnitsBox->hide();
        // Needed only on creation, to give the new chart its first station; psychroView must
        // already be set by then.
        FollowStation();
    }
    psychroView->show();
    psychroView->raise();
    psychroView->activateWindow();
}

void TMainWindow::openHelpPage() {
    RunCommand(this, [] { Seams().shellOpen(AppPath("Help/index.htm")); });
}

void TMainWindow::openMailPage() {
    RunCommand(this, [] { Seams().shellOpen(AppPath("Help/mail.htm")); });
}

void TMainWindow::showAbout() {
    RunCommand(this, [] {
        // Without an about form the command does nothing.
        if (AboutForm) Seams().execDialog(AboutForm);
    });
}
