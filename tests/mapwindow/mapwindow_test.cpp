// The map window on made-up region files and outlines: clicks, drags, the
// wheel, tooltips, the remembered view and the saved image.
#include "fixture.h"
#include "folders.h"
#include "globals.h"
#include "mainwindow.h"
#include "mapwindow.h"
#include "mapwidget.h"
#include "uiseams.h"
#include "weather.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace aerolune;

class MapWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.WriteRegion(1, {testfx::Row(1, "Alpha", "First", "11", 12.5, 1.5),
                            testfx::Row(1, "Alpha", "Middle", "12", 10.0, 20.0),
                            testfx::Row(1, "Alpha", "Last", "13", -33.9, -18.6)});
        dir.WriteRegion(2, {testfx::Row(2, "Beta", "Near", "21", 50.9, 6.9),
                            testfx::Row(2, "Beta", "Neighbour", "22", 50.7, 7.1)});
        for (int r = 3; r <= 7; ++r)
            dir.WriteRegion(r, {});
        AppFolder = dir.root.string() + "/";
        std::filesystem::create_directories(dir.root / "Report");
        std::ofstream(dir.root / "Report" / "template.htm", std::ios::binary) << "<p><#stn></p>\n";
        std::filesystem::create_directories(dir.root / "Map");
        TWorldOutlines w;
        TOutline square;
        for (auto [x, y] : {std::pair{0, 0}, {30, 0}, {30, 30}, {0, 30}})
            square.Add(x, y);
        w.Coarse.Land.push_back(square);
        w.Detail.Land.push_back(square);
        WriteOutlines(AppFolder + "Map/world.map", w);
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((dir.root / "settings").string()));
        Seams().showError = [this](QWidget*, const QString& m) { errors << m; };
        weather = std::make_unique<TWeather>();
        weather->SetRegion(1);
        weather->LoadStation(0);
        Weather = weather.get();
    }
    void TearDown() override {
        form.reset();
        Weather = nullptr;
        ResetSeams();
    }
    void Open() {
        form = std::make_unique<TMapWindow>();
        form->resize(900, 560);
        form->show();
        map = form->mapView;
    }
    QPointF At(double lon, double lat) const {
        const TScreenPoint s = map->View().ToScreen(lon, lat);
        return {s.X, s.Y};
    }
    void Send(QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, map->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(map, &e);
    }

    testfx::TempDataDir dir;
    std::unique_ptr<TWeather> weather;
    std::unique_ptr<TMapWindow> form;
    TMapWidget* map = nullptr;
    QStringList errors;
};

TEST_F(MapWindow, ClickOnADotLoadsItsStationAndMovesTheCursorThere) {
    Open();
    ASSERT_EQ(map->Stations().size(), 5u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QChar('\n')).toStdString();
    // The highlight starts on the current station, the last row of region 1.
    ASSERT_TRUE(map->Highlight());
    EXPECT_DOUBLE_EQ(map->Highlight()->Lat, -33.9);
    // Each load is told to whoever shows the record, by a signal.
    QSignalSpy loaded(form.get(), &TMapWindow::stationLoaded);

    struct Case {
        double lon, lat;
        const char* station;
        int region, recNo;
    };
    const Case cases[] = {
        {20.0, 10.0, "Middle", 1, 2},
        {1.5 + 0.5, 12.5, "First", 1, 1}, // a pixel or two beside the dot
        {-18.6, -33.9, "Last", 1, 0},     // the last row: RecNo 0
    };
    for (const Case& c : cases) {
        QTest::mouseClick(map, Qt::LeftButton, {}, At(c.lon, c.lat).toPoint());
        EXPECT_EQ(Weather->Station, c.station);
        EXPECT_EQ(Weather->Region, c.region);
        EXPECT_EQ(Weather->RecNo, c.recNo);
        EXPECT_DOUBLE_EQ(map->Highlight()->Lon, Weather->Longitude);
    }
    EXPECT_EQ(loaded.count(), 3);
    // Stepping goes on from the loaded row.
    weather->SetRegion(1);
    weather->LoadStation(2);
    Weather->NextStation();
    EXPECT_EQ(Weather->Station, "Last");

    // Far from every dot nothing is loaded.
    QTest::mouseClick(map, Qt::LeftButton, {}, At(-120, 60).toPoint());
    EXPECT_EQ(Weather->Station, "Last");
    EXPECT_EQ(loaded.count(), 3);
}

TEST_F(MapWindow, ZoomedInCloseDotsArePickedApart) {
    Open();
    map->View().SetView(7, 50.8, 200);
    map->ViewChanged();
    QTest::mouseClick(map, Qt::LeftButton, {}, At(7.1, 50.7).toPoint());
    EXPECT_EQ(Weather->Station, "Neighbour");
    EXPECT_EQ(Weather->Region, 2);
    EXPECT_EQ(Weather->RecNo, 0);
    QTest::mouseClick(map, Qt::LeftButton, {}, At(6.9, 50.9).toPoint());
    EXPECT_EQ(Weather->Station, "Near");
    EXPECT_EQ(Weather->RecNo, 1);
}

TEST_F(MapWindow, DragPansWithoutLoadingAndTheWheelZoomsAroundThePointer) {
    Open();
    map->View().SetView(10, 10, map->View().WorldScale() * 4);
    map->ViewChanged();
    const QPointF start = At(20.0, 10.0); // on the dot of "Middle"
    const TGeoPoint before = map->View().Centre();
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    Send(QEvent::MouseMove, start + QPointF(30, 0), Qt::LeftButton);
    Send(QEvent::MouseMove, start + QPointF(60, 20), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, start + QPointF(60, 20), Qt::NoButton);
    EXPECT_EQ(Weather->Station, "Last"); // nothing loaded
    EXPECT_NEAR(map->View().Centre().Lon, before.Lon - 60 / map->View().Scale(), 1e-9);
    EXPECT_NEAR(map->View().Centre().Lat, before.Lat + 20 / map->View().Scale(), 1e-9);

    const QPointF pointer(600, 200);
    const TGeoPoint under = map->View().ToGeo(pointer.x(), pointer.y());
    const double scale = map->View().Scale();
    QWheelEvent wheel(pointer, map->mapToGlobal(pointer), {}, QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &wheel);
    EXPECT_NEAR(map->View().Scale(), scale * 1.25 * 1.25, 1e-9);
    const TGeoPoint still = map->View().ToGeo(pointer.x(), pointer.y());
    EXPECT_NEAR(still.Lon, under.Lon, 1e-9);
    EXPECT_NEAR(still.Lat, under.Lat, 1e-9);

    QTest::mouseClick(form->wholeWorldButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(map->View().Scale(), map->View().WorldScale());
}

TEST_F(MapWindow, TooltipNamesTheStationAndItsValueInTheChosenUnits) {
    Open();
    const int i = map->StationAt(At(20.0, 10.0));
    ASSERT_GE(i, 0);
    EXPECT_EQ(map->ToolTipFor(i).toStdString(),
              "Middle, Alpha\nHeating dry bulb 99.6 %: 0.1 \u00B0C");
    form->valueCombo->setCurrentIndex(static_cast<int>(TMapValue::Elevation));
    form->SetUnits(UnitSystem::IP);
    EXPECT_EQ(map->ToolTipFor(i).toStdString(), "Middle, Alpha\nElevation: 230 ft");
    EXPECT_TRUE(map->ToolTipFor(map->StationAt(At(-120, 60))).isEmpty());
}

TEST_F(MapWindow, RemembersTheViewAndTheValueBetweenRuns) {
    Open();
    form->valueCombo->setCurrentIndex(2);
    map->View().SetView(8, 48, map->View().WorldScale() * 6);
    map->ViewChanged();
    const TGeoPoint centre = map->View().Centre();
    form.reset();

    Open();
    EXPECT_EQ(form->valueCombo->currentIndex(), 2);
    EXPECT_EQ(map->Value(), TMapValue::DehumDP);
    EXPECT_NEAR(map->View().Centre().Lon, centre.Lon, 1e-9);
    EXPECT_NEAR(map->View().Centre().Lat, centre.Lat, 1e-9);
    EXPECT_NEAR(map->View().Scale(), map->View().WorldScale() * 6, 1e-9);
}

TEST_F(MapWindow, SavesTheMapAsAPngImage) {
    Open();
    const QString file = QString::fromStdString((dir.root / "map.png").string());
    form->AskSaveName = [&](QWidget*, const QString&) { return file; };
    form->SaveMapAsPngClick();
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), map->size());
    // The land of the made-up outlines is drawn where it lies.
    const QPointF land = At(15, 15), sea = At(-60, 15);
    EXPECT_NE(image.pixel(land.toPoint()), image.pixel(sea.toPoint()));

    form->AskSaveName = [](QWidget*, const QString&) { return QString(); };
    std::filesystem::remove(dir.root / "map.png");
    form->SaveMapAsPngClick();
    EXPECT_FALSE(std::filesystem::exists(dir.root / "map.png"));
    EXPECT_TRUE(errors.isEmpty());

    form->AskSaveName = [](QWidget*, const QString&) {
        return QStringLiteral("/nonexistent/folder/map.png");
    };
    form->SaveMapAsPngClick();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("/nonexistent/folder/map.png")));
}

TEST_F(MapWindow, AMapNeverShownIsSavedAtItsWindowSize) {
    form = std::make_unique<TMapWindow>();
    form->resize(900, 560);
    const std::string file = (dir.root / "hidden.png").string();
    form->SaveMapImage(QString::fromStdString(file));
    const QImage image(QString::fromStdString(file));
    EXPECT_GT(image.width(), 850);
    EXPECT_GT(image.height(), 450);
    EXPECT_EQ(form->mapView->Stations().size(), 5u);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MapWindow, WithoutTheOutlinesFileTheStationsStillShow) {
    std::filesystem::remove(dir.root / "Map" / "world.map");
    Open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("world.map")));
    EXPECT_EQ(map->Stations().size(), 5u);
}

TEST_F(MapWindow, WorksWithTheMainWindowBothWays) {
    auto main = std::make_unique<TMainWindow>();
    MainWindow = main.get();
    EXPECT_EQ(main->mapWindow, nullptr); // nothing of the map at start-up
    main->mapAction->trigger();
    ASSERT_NE(main->mapWindow, nullptr);
    map = main->mapWindow->mapView;
    EXPECT_TRUE(main->mapWindow->isVisible());
    EXPECT_EQ(map->Stations().size(), 5u);

    // A click on a dot shows the station in the main window.
    QTest::mouseClick(map, Qt::LeftButton, {}, At(20.0, 10.0).toPoint());
    EXPECT_EQ(main->stationEdit->text(), QStringLiteral("Middle"));
    EXPECT_EQ(main->regionEdit->text(), QStringLiteral("1"));
    // Stepping in the main window moves the highlight along.
    main->showNextStation();
    EXPECT_EQ(main->stationEdit->text(), QStringLiteral("Last"));
    ASSERT_TRUE(map->Highlight());
    EXPECT_DOUBLE_EQ(map->Highlight()->Lon, -18.6);
    EXPECT_DOUBLE_EQ(map->Highlight()->Lat, -33.9);

    const QString file = QString::fromStdString((dir.root / "menu.png").string());
    main->mapWindow->AskSaveName = [&](QWidget*, const QString&) { return file; };
    main->saveMapAction->trigger();
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QChar('\n')).toStdString();
    main.reset();
    MainWindow = nullptr;
}
