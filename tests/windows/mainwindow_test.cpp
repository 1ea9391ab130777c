#include "browsewindow.h"
#include "folders.h"
#include "globals.h"
#include "mainwindow.h"
#include "screenfit.h"
#include "reporttools.h"
#include "firstframe.h"
#include "pagereader.h"
#include "chartpanel.h"
#include "clicklabel.h"
#include "uiseams.h"
#include "weather.h"
#include "userfiles.h"
#include "windowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QApplication>
#include <QTabWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextBlock>
#include <QTextLayout>

#include <QTest>
#include <QThread>
#include <fstream>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace aerolune;

TEST_F(MainWindowTest, StartsOnLastRowOfRegionOne) {
    form = std::make_unique<TMainWindow>();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Aerolune Viewer"));
    EXPECT_EQ(Text("regionEdit"), QStringLiteral("1"));
    EXPECT_EQ(Text("countryEdit"), QStringLiteral("Alpha"));
    EXPECT_EQ(Text("placeCountryEdit"), QStringLiteral("Alpha"));
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    EXPECT_EQ(Text("placeNameEdit"), QStringLiteral("Last"));
    EXPECT_EQ(Text("stateProvEdit"), QStringLiteral("Prov Last"));
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("-33.97"));
    EXPECT_EQ(Text("longitudeEdit"), QStringLiteral("-18.60"));
    EXPECT_EQ(LabelText("latitudeSideLabel"), QStringLiteral("South"));
    EXPECT_EQ(LabelText("longitudeSideLabel"), QStringLiteral("West"));
    EXPECT_EQ(Text("wmoNumberEdit"), QStringLiteral("12"));
    EXPECT_EQ(form->lookupTabs->tabText(form->lookupTabs->currentIndex()),
              QStringLiteral("Place Name"));
    EXPECT_EQ(form->profileMonthCombo->currentText(), QStringLiteral("Hot Month"));
    // Read-only boxes show the start of their text and all of it as a tooltip.
    auto* country = form->findChild<QLineEdit*>(QStringLiteral("countryEdit"));
    EXPECT_EQ(country->cursorPosition(), 0);
    EXPECT_EQ(country->toolTip(), QStringLiteral("Alpha"));
}

TEST_F(MainWindowTest, DesignedSizeIsTheMinimumAndTheChartAndPageGrow) {
    form = std::make_unique<TMainWindow>();
    const QSize start = form->size();
    EXPECT_GE(form->minimumSize().width(), 673);
    EXPECT_GE(form->minimumSize().height() - form->menuBar()->sizeHint().height(), 500);
    // The default is at least that, and inside the screen.
    EXPECT_GE(start.width(), form->minimumSize().width());
    EXPECT_GE(start.height(), form->minimumSize().height());
    EXPECT_TRUE(form->screen()->availableGeometry().contains(form->geometry()))
        << form->geometry().x() << "," << form->geometry().y() << " " << start.width() << "x"
        << start.height();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QSize chart = form->profileChart->size(), page = form->reportView->size();
    const QSize tabs = form->lookupTabs->size();
    EXPECT_GE(chart.width(), 303);
    EXPECT_GE(chart.height(), 217);

    form->resize(form->width() + 600, form->height() + 400);
    QApplication::processEvents();
    EXPECT_GT(form->profileChart->height(), chart.height() + 300);
    EXPECT_GT(form->profileChart->width(), chart.width() + 200);
    EXPECT_GT(form->reportView->height(), page.height() + 300);
    EXPECT_GT(form->reportView->width(), page.width() + 200);
    EXPECT_EQ(form->lookupTabs->height(), tabs.height()); // the tabs keep their height

    // Every caption of the tabs shows its whole text.
    for (QLabel* caption : form->lookupTabs->findChildren<QLabel*>()) {
        if (!caption->text().isEmpty() && caption->isVisibleTo(form.get())) {
            EXPECT_GE(caption->width(), caption->sizeHint().width())
                << caption->text().toStdString();
        }
    }
}

TEST_F(MainWindowTest, SizePlaceAndSplitterAreRememberedBetweenRuns) {
    form = std::make_unique<TMainWindow>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Within the test screen (800x600): a larger size would be fitted to it.
    form->resize(780, 560);
    form->mainSplitter->setSizes({430, 340});
    QApplication::processEvents();
    const QList<int> split = form->mainSplitter->sizes();
    form->close();
    form.reset();

    form = std::make_unique<TMainWindow>();
    EXPECT_EQ(form->size(), QSize(780, 560));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->mainSplitter->sizes(), split);
}

TEST_F(MainWindowTest, LastStationAndTabComeBackWhileTheirRowHoldsThem) {
    form = std::make_unique<TMainWindow>();
    Click("nextStationLink"); // "First", row 1 of region 1
    form->lookupTabs->setCurrentWidget(form->wmoNumberTab);
    ASSERT_EQ(Text("stationEdit"), QStringLiteral("First"));
    form->close();
    form.reset();

    form = std::make_unique<TMainWindow>();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First"));
    EXPECT_EQ(Text("wmoNumberEdit"), QStringLiteral("11"));
    EXPECT_EQ(form->lookupTabs->currentWidget(), form->wmoNumberTab);
    form.reset();

    // The data changed since: the row holds another station, so the program
    // starts at its designed first station, without an error.
    dir.WriteRegion(1, {testfx::Row(1, "Alpha", "Other", "19"),
                        testfx::Row(1, "Alpha", "Last", "12", -33.971, -18.6)});
    form = std::make_unique<TMainWindow>();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(MainWindowTest, OldSettingsAreMergedOnceIntoTheOneFile) {
    const QString old = QString::fromStdString((dir.root / "old" / "Aerolune.conf").string());
    std::filesystem::create_directories(dir.root / "old");
    std::ofstream(old.toStdString()) << "[MainWindow]\ntab=3\n[View]\nUnits=IP\n";
    QSettings().setValue(QStringLiteral("View/Units"), QStringLiteral("SI")); // newer: kept
    MergeOldSettings(old);
    EXPECT_EQ(QSettings().value(QStringLiteral("MainWindow/tab")).toInt(), 3);
    EXPECT_EQ(QSettings().value(QStringLiteral("View/Units")).toString(), QStringLiteral("SI"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_FALSE(std::filesystem::exists(dir.root / "old")); // the emptied folder goes too
    MergeOldSettings(old); // nothing left to do
    EXPECT_EQ(QSettings().value(QStringLiteral("MainWindow/tab")).toInt(), 3);
}

TEST_F(MainWindowTest, BrowseWindowIsMadeWhenFirstAskedFor) {
    form = std::make_unique<TMainWindow>();
    MainWindow = form.get();
    ASSERT_EQ(BrowseWindow, nullptr); // not made at start-up
    form->showBrowseWindow();
    ASSERT_NE(BrowseWindow, nullptr);
    EXPECT_EQ(BrowseWindow->parent(), form.get());
    EXPECT_TRUE(BrowseWindow->isVisible());
    BrowseWindow = nullptr;
    MainWindow = nullptr;
}

TEST_F(MainWindowTest, AltLeftAndAltRightStepLikeTheLinks) {
    form = std::make_unique<TMainWindow>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First"));
    QTest::keyClick(form.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    EXPECT_TRUE(form->nextStationLink->toolTip().contains(QStringLiteral("Alt+Right")));
    EXPECT_TRUE(form->prevStationLink->toolTip().contains(QStringLiteral("Alt+Left")));
}

TEST_F(MainWindowTest, NextAndPrevFollowTheCursor) {
    form = std::make_unique<TMainWindow>();
    Click("nextStationLink"); // Next->>: row 1 of region 1
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First"));
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("12.35"));
    EXPECT_EQ(LabelText("latitudeSideLabel"), QStringLiteral("North"));
    EXPECT_EQ(LabelText("longitudeSideLabel"), QStringLiteral("East"));
    Click("prevStationLink"); // <<- Prev: the last row of region 1 again
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    Click("prevStationLink"); // <<- Prev from the last row: the last row of region 7
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R7S2"));
    EXPECT_EQ(Text("regionEdit"), QStringLiteral("7"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, TypedLatitudeIsReplacedByTheNextStation) {
    form = std::make_unique<TMainWindow>();
    auto* lat = form->findChild<QLineEdit*>(QStringLiteral("latitudeEdit"));
    lat->clear();
    QTest::keyClicks(lat, QStringLiteral("12.5"));
    form->profileMonthCombo->setCurrentIndex(3);
    EXPECT_EQ(lat->text(), QStringLiteral("12.5"));
    Click("nextStationLink");
    EXPECT_EQ(lat->text(), QStringLiteral("12.35"));
}

TEST_F(MainWindowTest, MissingRegionFileShowsErrorAndGoesOn) {
    form = std::make_unique<TMainWindow>();
    std::filesystem::remove(dir.root / "Data" / "region7.csv");
    Click("prevStationLink"); // to region 7, whose file is gone
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Data/region7.csv"))) << errors[0].toStdString();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last")); // the display is unchanged
    dir.WriteStations(7, 2);
    Click("nextStationLink"); // the program goes on
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(MainWindowTest, ErrorWhileCreatingStillCreatesTheWindow) {
    std::filesystem::remove(dir.root / "Data" / "region1.csv");
    form = std::make_unique<TMainWindow>();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Data/region1.csv")));
    EXPECT_EQ(Text("stationEdit"), QString());
}

TEST_F(MainWindowTest, ReportPageIsWrittenAndShown) {
    form = std::make_unique<TMainWindow>();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    std::ifstream page(dir.root / "Report" / "climate.htm", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<p>Last, Prov Last 34.0South</p>\r\n");
    EXPECT_EQ(form->reportLines, QStringList{QStringLiteral("<p>Last, Prov Last 34.0South</p>")});
    QApplication::processEvents();
    EXPECT_EQ(form->reportView->toPlainText().trimmed(), QStringLiteral("Last, Prov Last 34.0South"));
    // Later pages are shown from the cached file.
    Click("nextStationLink");
    EXPECT_TRUE(
        form->reportView->source().toLocalFile().endsWith(QStringLiteral("Report/climate.htm")));
}

TEST_F(MainWindowTest, MissingTemplateKeepsThePreviousPage) {
    form = std::make_unique<TMainWindow>();
    const QStringList before = form->reportLines;
    std::filesystem::remove(dir.root / "Report" / "template.htm");
    Click("nextStationLink");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot open file \"")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Report/template.htm")));
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First")); // boxes already show the new station
    EXPECT_EQ(form->reportLines, before);

    // A folder in the template's place is reported the same way.
    std::filesystem::create_directory(dir.root / "Report" / "template.htm");
    Click("nextStationLink");
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QStringLiteral("Report/template.htm")));
    EXPECT_EQ(form->reportLines, before);
}

TEST(ReportTags, ValuesForASouthWesternStation) {
    TWeather w;
    w.ParseRow(testfx::Row(1, "Z", "Cape <b>Town</b>", "1", -33.97, -18.6));
    w.Elevation = -99;
    w.ExtremeWS[0] = -99.9;
    w.ProvState.clear();
    Weather = &w;
    testfx::TempDataDir dir;
    Seams().showError = [](QWidget*, const QString&) {};
    TMainWindow form;
    const std::pair<const char*, const char*> cases[] = {
        {"stn", "Cape &lt;b&gt;Town&lt;/b&gt;, "},
        {"lat", "34.0"},
        {"dla", "South"},
        {"lng", "18.6"},
        {"dln", "West"},
        {"alt", "-99"},
        {"wsx", "-99.9"},
        {"dbc", "0.3"},
        {"wbc", "0.3"},
        {"dbh", "0.1"},
        {"dbx", "0.3"},
        {"dbn", "0.3"},
        {"wbx", "0.6"},
        {"Stn", "???"},
        {"foo", "???"},
    };
    for (const auto& [tag, want] : cases)
        EXPECT_EQ(form.ReportTagValue(tag), want) << tag;
    Weather = nullptr;
    ResetSeams();
}

// A window opens inside the screen's available area: moved in, shrunk to it
// down to its minimum size, and, larger than the area, with its top left
// corner (title bar and menu) on the screen.
TEST(ScreenFit, WindowsOpenInsideTheAvailableArea) {
    const QRect area(0, 30, 960, 540); // 1920x1200 at 2x, less a panel
    const struct {
        QRect Frame;
        QSize Minimum;
        QRect Expected;
    } cases[] = {
        {{309, 65, 719, 519}, {719, 519}, {241, 51, 719, 519}}, // off the right and bottom edges
        {{100, 100, 500, 300}, {0, 0}, {100, 100, 500, 300}},   // already inside
        {{50, 40, 1000, 600}, {400, 300}, {0, 30, 960, 540}},   // larger than the screen
        {{-50, 0, 300, 200}, {0, 0}, {0, 30, 300, 200}},        // off the left and top edges
        {{500, 400, 1200, 700}, {1100, 600}, {0, 30, 1100, 600}}, // minimum larger than the screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(aerolune::FitIntoArea(c.Frame, c.Minimum, area), c.Expected) << c.Frame.x();
}

// Work deferred past the first frame: not run before the window is exposed,
// run once after it; a hidden window runs it at the next turn of the loop.
TEST(FirstFrame, WorkRunsOnceAfterTheWindowIsExposed) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    AfterFirstFrame(window, [&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&runs] { return runs >= 1; }, 5000));
    EXPECT_EQ(runs, 1);
    QTest::qWait(600); // past the fallback for a window never exposed
    EXPECT_EQ(runs, 1);

    QWidget hidden;
    bool ran = false;
    AfterFirstFrame(hidden, [&ran] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran; }, 5000));
}

namespace {

// The natural width of a page's widest table, the page laid out as shown
// (collapsed borders included).
qreal WidestTableAsShown(const QTextDocument& page) {
    std::unique_ptr<QTextDocument> copy(page.clone());
    copy->setTextWidth(-1);
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    qreal widest = 0;
    for (QTextFrame* frame : copy->rootFrame()->childFrames())
        widest = std::max(widest, layout->frameBoundingRect(frame).width());
    return widest;
}

} // namespace

// The shipped report template on shipped stations of region 1.
class ShippedReportTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const std::filesystem::path shipped = AEROLUNE_SHIPPED_DATA;
        for (const char* f : {"region1.csv", "countries.csv", "divisions.csv"})
            std::filesystem::copy_file(shipped / f, dir.root / "Data" / f,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(AEROLUNE_TEMPLATE, dir.root / "Report" / "template.htm",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Shows every Step-th station of the shipped Region in the window, in SI
    // and in IP, and checks each with Check; gives the region's station count.
    int ShowEachStation(int Region, int Step, const std::function<void()>& Check) {
        const std::string file = "region" + std::to_string(Region) + ".csv";
        std::filesystem::copy_file(std::filesystem::path(AEROLUNE_SHIPPED_DATA) / file,
                                   dir.root / "Data" / file,
                                   std::filesystem::copy_options::overwrite_existing);
        Weather->SetRegion(Region);
        const int stations = Weather->StationCount();
        for (const UnitSystem units : {UnitSystem::SI, UnitSystem::IP}) {
            form->ReportTools->SetUnits(units);
            for (int row = 0; row < stations; row += Step) {
                Weather->SetRegion(Region);
                Weather->LoadStation(row);
                form->UpdateDisplay();
                Check();
            }
        }
        return stations;
    }
};

// The computed width is the laid-out one to the pixel, on every station of a
// region with cold and hot stations, long names and missing values, in both
// unit systems (the window's first size depends on it).
TEST_F(ShippedReportTest, ComputedWidthOfThePageIsItsWidestTableAsShown) {
    form = std::make_unique<TMainWindow>();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    const int stations = ShowEachStation(6, 3, [&] {
        const QTextDocument& page = *form->reportView->document();
        const qreal computed = WidestReportTable(page);
        EXPECT_GT(computed, 200) << Text("stationEdit").toStdString();
        EXPECT_EQ(computed, WidestTableAsShown(page)) << Text("stationEdit").toStdString();
    });
    EXPECT_GT(stations, 100);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

// Cells of several formats, superscripts, line breaks, indents and empty
// columns give the laid-out width; a table the computation does not cover
// (border, spanned cells) says so and the page is laid out instead.
TEST(TableWidth, ComputedAsTheLayoutGivesIt) {
    const char* const style =
        "<style>table { border-collapse: collapse; } td { padding: 1px 5px; font-size: 9pt; }"
        " td.v { text-align: right; font-weight: bold; } th { font-size: 8pt; }</style>";
    const struct {
        const char* Body;
        bool Computed;
    } cases[] = {
        {"<table><tr><td>Dry bulb</td><td class=\"v\">-12.3</td><td></td></tr>"
         "<tr><td>&nbsp;&nbsp;Mean coincident</td><td class=\"v\">&ndash;<sup>a</sup></td>"
         "<td>&deg;C</td></tr></table>",
         true},
        {"<table><tr><th></th><th>99.6 %</th></tr><tr><td>one<br>two lines longer</td>"
         "<td style=\"padding: 0 9px\">1</td></tr></table>"
         "<table><tr><td>Wiener Neustadt / K\xc3\xb6ln</td></tr></table>",
         true},
        {"<table cellpadding=\"4\"><tr><th>Jan</th><th>hottest month</th></tr>"
         "<tr><td style=\"padding: 0\">-30.1</td><td>7</td></tr></table>",
         true},
        {"<table border=\"1\"><tr><td>framed</td></tr></table>", false},
        {"<table><tr><td colspan=\"2\">spanned</td></tr><tr><td>a</td><td>b</td></tr></table>",
         false},
    };
    for (const auto& c : cases) {
        QTextDocument page;
        page.setHtml(QString::fromUtf8(style) + QString::fromUtf8(c.Body));
        bool computed = true;
        for (QTextFrame* frame : page.rootFrame()->childFrames())
            computed = computed && NaturalTableWidth(*qobject_cast<QTextTable*>(frame)) >= 0;
        EXPECT_EQ(computed, c.Computed) << c.Body;
        if (c.Computed) {
            EXPECT_EQ(WidestReportTable(page), WidestTableAsShown(page)) << c.Body;
        }
    }
}

// The page read on the reader's thread is the page read here: the same
// document, now of this thread, and its widest table as measured here; a
// page or a font other than the one read gets nothing, as does a second take.
TEST(PageReader, ReadsThePageAsItWouldBeReadHere) {
    const QString html = QStringLiteral(
        "<html><head><style>table { border-collapse: collapse; }"
        " td { padding: 1px 5px; font-size: 9pt; } td.v { font-weight: bold; }</style></head>"
        "<body><p>Station</p><table><tr><td>Dry bulb</td><td class=\"v\">-12.3</td></tr>"
        "<tr><td>&nbsp;&nbsp;Wiener Neustadt / K\u00f6ln</td><td class=\"v\">&ndash;<sup>*</sup>"
        "</td></tr></table></body></html>");
    const QFont font = QApplication::font("QTextBrowser");
    QTextDocument here;
    here.setDefaultFont(font);
    here.setHtml(html);

    aerolune::TPageReader reader(html, font);
    aerolune::TPageReader::TPage page = reader.Take(html, font);
    ASSERT_TRUE(page.Document);
    EXPECT_EQ(page.Document->thread(), QThread::currentThread());
    EXPECT_EQ(page.Document->toHtml(), here.toHtml());
    EXPECT_EQ(page.WidestTable, WidestReportTable(here));
    EXPECT_FALSE(reader.Take(html, font).Document);

    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() + 3);
    const struct {
        QString Html;
        QFont Font;
    } others[] = {{html + QStringLiteral("<p>more</p>"), font}, {html, larger}};
    for (const auto& other : others) {
        aerolune::TPageReader another(html, font);
        EXPECT_FALSE(another.Take(other.Html, other.Font).Document);
    }
}

// At twice the scale on a 1920x1200 screen the window is 944 logical pixels
// wide at most, less than the report needs beside the left column at their
// natural widths. A window fitted to a screen too narrow for both leaves the
// left column at its least; in 944 pixels the page then fits without a
// horizontal scroll bar, its row labels wrapped between words, never inside
// one, on stations of region 4 (the coldest, with the widest monthly values)
// in SI and IP.
TEST_F(ShippedReportTest, PageFitsWithoutAHorizontalBarBesideTheLeftColumnAtTwiceTheScale) {
    form = std::make_unique<TMainWindow>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int left = form->mainSplitter->widget(0)->minimumSizeHint().width();
    ASSERT_LT(form->width(), 1000) << "the test screen is wide enough for both";
    EXPECT_EQ(form->mainSplitter->sizes().at(0), left);

    form->resize(944, 552);
    form->mainSplitter->setSizes({left, 944});
    QApplication::processEvents();
    ShowEachStation(4, 8, [&] {
        QApplication::processEvents();
        const QTextDocument& page = *form->reportView->document();
        EXPECT_FALSE(form->reportView->horizontalScrollBar()->isVisible())
            << Text("stationEdit").toStdString() << " page " << page.size().width()
            << " in " << form->reportView->viewport()->width();
        for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
            const QTextLayout* lines = b.layout();
            for (int i = 0; i + 1 < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const int end = line.textStart() + line.textLength();
                EXPECT_TRUE(b.text().at(end - 1).isSpace() ||
                            b.text().at(end - 1) == QChar::LineSeparator)
                    << Text("stationEdit").toStdString() << ": " << b.text().toStdString()
                    << " broken at " << end;
            }
        }
    });
}

// The run's first page waits for the window to be mapped and is laid out once,
// at the view's final width, before anything is painted: nothing is laid out
// before show(), the whole page is there when show() returns, and copies,
// exports and the cached page have it from the start.
TEST_F(ShippedReportTest, FirstPageIsLaidOutOnceTheWindowIsMapped) {
    form = std::make_unique<TMainWindow>();
    EXPECT_TRUE(form->reportLines.join(QString()).contains(QStringLiteral("Monthly design values")));
    EXPECT_TRUE(std::filesystem::exists(dir.root / "Report" / "climate.htm"));
    EXPECT_TRUE(form->reportView->document()->isEmpty()) << "laid out before its width was known";
    form->show();
    const QTextDocument& page = *form->reportView->document();
    EXPECT_TRUE(page.toPlainText().contains(QStringLiteral("Monthly design values")));
    EXPECT_EQ(page.pageSize().width(), form->reportView->viewport()->width());
    EXPECT_GT(page.size().height(), form->reportView->viewport()->height());
    int layouts = 0;
    QObject::connect(page.documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     [&] { ++layouts; });
    const QImage first = form->reportView->viewport()->grab().toImage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    EXPECT_EQ(layouts, 0) << "laid out again after the first frame";
    EXPECT_EQ(form->reportView->viewport()->grab().toImage(), first);

    // A window never shown has the page at the next turn of the event loop.
    form = std::make_unique<TMainWindow>();
    QApplication::processEvents();
    EXPECT_TRUE(form->reportView->toPlainText().contains(QStringLiteral("Monthly design values")));
}

// The bar is settled when show() returns, before anything is painted.
TEST_F(ShippedReportTest, TallPageHasItsScrollBarAtTheFirstFrameAndThenFollowsThePage) {
    form = std::make_unique<TMainWindow>();
    form->show();
    EXPECT_EQ(form->reportView->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(form->reportView->verticalScrollBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Tall enough for the whole page, the window has no bar beside it.
    form->resize(form->width(), 2400);
    QApplication::processEvents();
    EXPECT_FALSE(form->reportView->verticalScrollBar()->isVisible())
        << form->height() << " " << form->reportView->viewport()->height() << " "
        << form->reportView->document()->size().height();
}

TEST_F(MainWindowTest, ShortPageHasNoScrollBarAtTheFirstFrame) {
    form = std::make_unique<TMainWindow>(); // the page is one line
    form->show();
    EXPECT_EQ(form->reportView->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(form->reportView->verticalScrollBar()->isVisible());
}
