#include "browsewindow.h"

#include "dataset.h"
#include "folders.h"
#include "globals.h"
#include "inifile.h"
#include "mainwindow.h"
#include "uiseams.h"
#include "weather.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

using aerolune::FromBytes;
using aerolune::RunCommand;
using aerolune::TIniFile;

namespace {
// Keeps a flag set while it lives, so signals raised by our own filling of
// the lists do not run the handlers a second time.
struct FillGuard {
    explicit FillGuard(bool& f) : flag(f), old(f) { flag = true; }
    ~FillGuard() { flag = old; }
    bool& flag;
    bool old;
};
} // namespace

TBrowseWindow::TBrowseWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("browseWindow"));
    // A title of its own, so the window list tells it from the main window,
    // and room for long country and station names.
    setWindowTitle(QStringLiteral("Browse stations"));
    resize(260, 460);
    move(96, 76);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    regionCombo = new QComboBox(this);
    regionCombo->setObjectName(QStringLiteral("regionCombo"));
    regionCombo->setEditable(false);
    layout->addWidget(regionCombo);

    listSplitter = new QSplitter(Qt::Vertical, this);
    listSplitter->setObjectName(QStringLiteral("listSplitter"));
    listSplitter->setHandleWidth(4);
    listSplitter->setChildrenCollapsible(false);
    countryList = new QListWidget(listSplitter);
    countryList->setObjectName(QStringLiteral("countryList"));
    stationList = new QListWidget(listSplitter);
    stationList->setObjectName(QStringLiteral("stationList"));
    listSplitter->addWidget(countryList);
    listSplitter->addWidget(stationList);
    listSplitter->setSizes({460 - 21 - 4 - 240, 240});
    layout->addWidget(listSplitter, 1);

    connect(regionCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling) showRegion();
    });
    connect(countryList, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling) showCountry();
    });
    connect(stationList, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling) showStation();
    });
    // A click on the item that is already chosen changes no row but still
    // shows its country or station again.
    for (QListWidget* list : {countryList, stationList})
        list->viewport()->installEventFilter(this);
    connect(countryList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!FFilling && countryList->row(item) == FPressRow) showCountry();
    });
    connect(stationList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!FFilling && stationList->row(item) == FPressRow) showStation();
    });

    fillOnNextActivate();
}

bool TBrowseWindow::eventFilter(QObject* watched, QEvent* e) {
    // The row chosen before a press: a click that changes it is already
    // handled through the change of row.
    if (e->type() == QEvent::MouseButtonPress) {
        for (QListWidget* list : {countryList, stationList})
            if (watched == list->viewport()) FPressRow = list->currentRow();
    }
    return QWidget::eventFilter(watched, e);
}

void TBrowseWindow::keyPressEvent(QKeyEvent* e) {
    // Escape hides the window, as closing it does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TBrowseWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) fillOnFirstActivate();
    return QWidget::event(e);
}

void TBrowseWindow::fillOnNextActivate() {
    FFirstActivate = true;
}

void TBrowseWindow::fillOnFirstActivate() {
    if (!FFirstActivate) return;
    RunCommand(this, [this] {
        FCountries.clear();
        {
            FillGuard guard(FFilling);
            regionCombo->clear();
            const TIniFile ini(aerolune::AppFolder + aerolune::DataPath("regions.ini"));
            for (const auto& key : ini.ReadSection("region"))
                regionCombo->addItem(FromBytes(key));
            regionCombo->setCurrentIndex(0);
        }
        FillCountries();
        FFirstActivate = false;
    });
}

void TBrowseWindow::showRegion() {
    RunCommand(this, [this] { FillCountries(); });
}

void TBrowseWindow::showCountry() {
    RunCommand(this, [this] { FillStations(); });
}

void TBrowseWindow::showStation() {
    RunCommand(this, [this] { ChooseStation(); });
}

void TBrowseWindow::FillCountries() {
    {
        FillGuard guard(FFilling);
        FCountries.clear();
        countryList->clear();
    }
    Weather->SetRegion(regionCombo->currentIndex() + 1);
    Weather->ListCountries(FCountries);
    const TIniFile names(aerolune::AppFolder + aerolune::DataPath("countries.ini"));
    {
        FillGuard guard(FFilling);
        for (const auto& c : FCountries)
            countryList->addItem(FromBytes(names.ReadString("country", c, c)));
    }
    FillStations();
}

// An empty country or station list selects nothing and changes nothing.
void TBrowseWindow::FillStations() {
    {
        FillGuard guard(FFilling);
        stationList->clear();
        if (countryList->count() == 0) return;
        if (countryList->currentRow() <= 0) countryList->setCurrentRow(0);
    }
    const int index = countryList->currentRow();
    if (index < 0 || static_cast<std::size_t>(index) >= FCountries.size()) return;
    std::vector<std::string> stations;
    Weather->ListStations(FCountries[static_cast<std::size_t>(index)], stations);
    {
        FillGuard guard(FFilling);
        for (const auto& s : stations) {
            // The item keeps the name's bytes as the region file holds them.
            auto* item = new QListWidgetItem(FromBytes(s), stationList);
            item->setData(Qt::UserRole, QByteArray::fromStdString(s));
        }
    }
    ChooseStation();
}

void TBrowseWindow::ChooseStation() {
    if (stationList->count() == 0) return;
    if (stationList->currentRow() <= 0) {
        FillGuard guard(FFilling);
        stationList->setCurrentRow(0);
    }
    const QListWidgetItem* item = stationList->currentItem();
    Weather->FindStation(item->data(Qt::UserRole).toByteArray().toStdString(),
                         aerolune::ColumnOf(aerolune::TRecordField::Station));
    MainWindow->UpdateDisplay();
}
