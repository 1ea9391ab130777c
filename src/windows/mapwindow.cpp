#include "mapwindow.h"

#include "userdata.h"

#include "errors.h"
#include "folders.h"
#include "globals.h"
#include "mapwidget.h"
#include "screenfit.h"
#include "uiseams.h"
#include "userfiles.h"
#include "weather.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

using namespace aerolune;

namespace {

const char* const KeyLon = "Map/CentreLongitude";
const char* const KeyLat = "Map/CentreLatitude";
const char* const KeyZoom = "Map/Zoom";
const char* const KeyValue = "Map/Value";
const char* const KeySize = "Map/Size";

} // namespace

TMapWindow::TMapWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("mapWindow"));
    setWindowTitle(QStringLiteral("Station map"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Colour by"), this);
    valueCombo = new QComboBox(this);
    valueCombo->setObjectName(QStringLiteral("valueCombo"));
    for (int v = 0; v < MapValueCount; ++v)
        valueCombo->addItem(QString::fromUtf8(MapValueName(static_cast<TMapValue>(v))));
    label->setBuddy(valueCombo);
    wholeWorldButton = new QPushButton(QStringLiteral("Whole world"), this);
    wholeWorldButton->setObjectName(QStringLiteral("wholeWorldButton"));
    bar->addWidget(label);
    bar->addWidget(valueCombo);
    bar->addWidget(wholeWorldButton);
    bar->addStretch(1);
    layout->addLayout(bar);
    mapView = new TMapWidget(this);
    mapView->setObjectName(QStringLiteral("mapView"));
    layout->addWidget(mapView, 1);
    resize(1000, 600);
    FitIntoScreen(*this);

    AskSaveName = [](QWidget* p, const QString& suggested) {
        return QFileDialog::getSaveFileName(p, QStringLiteral("Save map as PNG"), suggested,
                                            QStringLiteral("PNG images (*.png)"));
    };
    connect(valueCombo, &QComboBox::currentIndexChanged, this,
            [this](int i) { mapView->SetValue(static_cast<TMapValue>(i)); });
    connect(wholeWorldButton, &QPushButton::clicked, mapView, &TMapWidget::WholeWorld);
    connect(mapView, &TMapWidget::stationClicked, this, &TMapWindow::LoadMapStation);
}

TMapWindow::~TMapWindow() {
    if (FLoaded) SaveSettings();
}

void TMapWindow::EnsureLoaded() {
    if (FLoaded) return;
    FLoaded = true;
    RunCommand(this, [this] {
        mapView->SetOutlines(std::make_shared<const TWorldOutlines>(
            ReadOutlines(aerolune::AppFolder + "Map/world.map")));
    });
    ReloadStations();
    RestoreSettings();
    ShowCurrentStation();
}

void TMapWindow::ReloadStations() {
    if (!FLoaded) return;
    RunCommand(this, [this] {
        std::vector<TMapStation> list = LoadMapStations();
        if (UserData)
            for (auto& s : UserData->OwnMapStations())
                list.push_back(std::move(s));
        mapView->SetStations(std::move(list));
    });
    ShowCurrentStation();
}

void TMapWindow::RestoreSettings() {
    QSettings s;
    const int value = s.value(QString::fromLatin1(KeyValue), 0).toInt();
    valueCombo->setCurrentIndex(value >= 0 && value < MapValueCount ? value : 0);
    mapView->SetValue(static_cast<TMapValue>(valueCombo->currentIndex()));
    const QSize size = s.value(QString::fromLatin1(KeySize)).toSize();
    if (size.isValid()) resize(size);
    FitIntoScreen(*this);
    if (!isVisible()) layout()->activate();
    TMapView& view = mapView->View();
    view.SetSize(mapView->width(), mapView->height());
    if (s.contains(QString::fromLatin1(KeyZoom))) {
        // The zoom is kept relative to the whole world, so it suits any size.
        view.SetView(s.value(QString::fromLatin1(KeyLon)).toDouble(),
                     s.value(QString::fromLatin1(KeyLat)).toDouble(),
                     s.value(QString::fromLatin1(KeyZoom)).toDouble() * view.WorldScale());
    } else {
        view.WholeWorld();
    }
    mapView->ViewChanged();
}

void TMapWindow::SaveSettings() const {
    QSettings s;
    const TMapView& view = mapView->View();
    s.setValue(QString::fromLatin1(KeyLon), view.Centre().Lon);
    s.setValue(QString::fromLatin1(KeyLat), view.Centre().Lat);
    s.setValue(QString::fromLatin1(KeyZoom), view.Scale() / view.WorldScale());
    s.setValue(QString::fromLatin1(KeyValue), valueCombo->currentIndex());
    s.setValue(QString::fromLatin1(KeySize), size());
}

void TMapWindow::SetUnits(UnitSystem Units) { mapView->SetUnits(Units); }

void TMapWindow::ShowCurrentStation() {
    if (!Weather || std::abs(Weather->Latitude) > 90 || std::abs(Weather->Longitude) > 180 ||
        Weather->Latitude == MissingReal || Weather->Longitude == MissingReal) {
        mapView->SetHighlight(std::nullopt);
        return;
    }
    mapView->SetHighlight(TGeoPoint{Weather->Longitude, Weather->Latitude});
}

void TMapWindow::LoadMapStation(int Index) {
    const auto& stations = mapView->Stations();
    if (Index < 0 || static_cast<std::size_t>(Index) >= stations.size()) return;
    const TMapStation& s = stations[static_cast<std::size_t>(Index)];
    if (s.Region == MyStationsRegion) {
        ShowKeptStation(s.Row);
        ShowCurrentStation();
        return;
    }
    if (s.Region < 1) return; // the opened station is shown already
    RunCommand(this, [&] {
        Weather->SetRegion(s.Region);
        Weather->LoadStation(s.Row);
        emit stationLoaded();
    });
    ShowCurrentStation();
}

void TMapWindow::SaveMapImage(const QString& FileName) {
    // A window that was never shown gets its layout now, so the image has
    // the size the map would have on the screen.
    if (!isVisible()) layout()->activate();
    EnsureLoaded();
    mapView->View().SetSize(mapView->width(), mapView->height());
    if (!mapView->RenderImage().save(FileName, "PNG"))
        throw EInOutError("Cannot create file \"" + ToBytes(FileName) + "\".");
}

void TMapWindow::SaveMapAsPngClick() {
    RunCommand(this, [this] {
        const QString name = AskSaveName(
            this,
            SaveStartPath(StationFileName(*Weather, QStringLiteral("map"), QStringLiteral("png"))));
        if (name.isEmpty()) return;
        const bool existed = QFileInfo::exists(name);
        SaveMapImage(name);
        RememberSaveFolder(name);
        emit saved(SavedMessage(name, existed));
    });
}

void TMapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    EnsureLoaded();
}

void TMapWindow::hideEvent(QHideEvent* event) {
    if (FLoaded) SaveSettings();
    QWidget::hideEvent(event);
}
