// The commands of the File, Search and Help menus.
#include "mainwindow.h"

#include "aboutform.h"
#include "browsewindow.h"
#include "folders.h"
#include "globals.h"
#include "lineio.h"
#include "psychroview.h"
#include "uiseams.h"
#include "userfiles.h"
#include "weather.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>

using aerolune::RunCommand;
using aerolune::Seams;

namespace {
QString AppPath(const char* relative) {
    return QString::fromStdString(aerolune::AppFolder + relative);
}

// Puts the current directory back to the application folder when it goes out
// of scope, whatever happened: the region files are opened relative to it.
struct RestoreCurrentDir {
    ~RestoreCurrentDir() {
        std::error_code ec;
        std::filesystem::current_path(aerolune::AppFolder, ec);
    }
};
} // namespace

void TMainWindow::showBrowseWindow() {
    RunCommand(this, [this] {
        if (!BrowseWindow) BrowseWindow = new TBrowseWindow(this);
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
        RestoreCurrentDir restore;
        const QString fileName =
            Seams().openFileName(this, aerolune::SaveFolder(), QStringLiteral("ASHRAE tbl (*.tbl)"),
                                 QStringLiteral("tbl"), QStringLiteral("*.tbl"));
        if (fileName.isEmpty()) return;
        Weather->ImportWDV(fileName.toStdString());
        UpdateDisplay();
    });
}

void TMainWindow::copyRecord() {
    RunCommand(this, [this] {
        std::vector<std::string> lines;
        Weather->ExportText(lines);
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        QGuiApplication::clipboard()->setText(aerolune::FromBytes(text));
        statusLine->showMessage(QStringLiteral("The station's listing is on the clipboard"));
    });
}

void TMainWindow::ExportAndOpen(bool xml) {
    std::vector<std::string> lines;
    if (xml)
        Weather->ExportXML(lines);
    else
        Weather->ExportText(lines);
    const std::string fileName = aerolune::OutputFolder() + (xml ? "clima.xml" : "clima.txt");
    // The export keeps its one name, so the status bar says where it went and
    // that an earlier export was replaced.
    std::error_code ec;
    const bool existed = std::filesystem::exists(fileName, ec);
    aerolune::SaveLines(fileName, lines);
    const QString path = QString::fromStdString(fileName);
    statusLine->showMessage(aerolune::SavedMessage(path, existed));
    Seams().shellOpen(path);
}

void TMainWindow::exportText() {
    RunCommand(this, [this] { ExportAndOpen(false); });
}

void TMainWindow::exportXml() {
    RunCommand(this, [this] { ExportAndOpen(true); });
}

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
        psychroView->setWindowFlag(Qt::Window);
        // Units follow View > Units here.
        psychroView->UnitsBox->hide();
        // Saving starts in the user's folder with a name that names the
        // station; the status bar then says where the chart went.
        psychroView->SaveFileName = [this](QWidget* p, const QString& filter,
                                           const QString& suffix) {
            QFileDialog dialog(p, QStringLiteral("Save chart"), aerolune::SaveFolder(), filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(suffix);
            dialog.selectFile(
                aerolune::StationFileName(*Weather, QStringLiteral("psychrometric chart"), suffix));
            if (Seams().execDialog(&dialog) != QDialog::Accepted ||
                dialog.selectedFiles().isEmpty())
                return QString();
            const QString name = dialog.selectedFiles().front();
            aerolune::RememberSaveFolder(name);
            const bool existed = QFileInfo::exists(name);
            const QDateTime asked = QDateTime::currentDateTime().addSecs(-1);
            // The chart is written after this returns.
            QTimer::singleShot(0, this, [this, name, existed, asked] {
                const QFileInfo saved(name);
                if (saved.exists() && saved.lastModified() >= asked)
                    statusLine->showMessage(aerolune::SavedMessage(name, existed));
            });
            return name;
        };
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
    RunCommand(this, [this] {
        // Made on first use: reading the version block is no work for the
        // first frame. An error there is shown, and the box still opens.
        if (!AboutForm) AboutForm = new TAboutForm(this);
        Seams().execDialog(AboutForm);
    });
}
