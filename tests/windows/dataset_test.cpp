// View > Data set in the main window: the long-term set beside the typical
// year, what the report shows of it, and the remembered choice.
#include "datasetmenu.h"
#include "mapwidget.h"
#include "mapwindow.h"
#include "reporttools.h"
#include "stationsearchbox.h"
#include "windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

namespace {

namespace fs = std::filesystem;

std::string Page(const fs::path& root) {
    std::ifstream in(root / "Report" / "climate.htm", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fixture row with some columns set to the given texts.
std::string WithColumns(const std::string& row,
                        const std::vector<std::pair<int, std::string>>& set) {
    std::vector<std::string> f;
    SplitRow(row, ',', f);
    for (const auto& [col, text] : set)
        f[static_cast<std::size_t>(col)] = text;
    std::string out;
    for (const auto& v : f)
        out += (out.empty() ? "" : ",") + v;
    return out;
}

class DataSetTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::ofstream(dir.root / "Report" / "template.htm", std::ios::binary)
            << "<#dataset>|<#period> years <#pspan>|<#xmax5> <#xmax10> <#xmax20> <#xmax50>|"
               "<#xmin5> <#xmin10> <#xmin20> <#xmin50>|<#rpnote>|<#compare>\n";
    }
    // The long-term set: station 12 ("Last" in the typical year) with 30
    // years, annual maxima 35.0 +- 2.0 and minima -10.0 +- 3.0, and a
    // station of its own in region 3 with too few years for the deviations.
    void WriteLongTerm() const {
        const fs::path lt = dir.root / "LongTerm";
        fs::create_directories(lt);
        for (int r = 1; r <= 7; ++r)
            std::ofstream(lt / ("region" + std::to_string(r) + ".csv"), std::ios::binary);
        std::ofstream(lt / "region1.csv", std::ios::binary)
            << WithColumns(testfx::Row(1, "Alpha", "Last LT", "12"), {{11, "30"},
                                                                      {14, "-8.1"},
                                                                      {27, "35.0"},
                                                                      {28, "-10.0"},
                                                                      {29, "2.0"},
                                                                      {30, "3.0"}})
            << "\r\n";
        std::ofstream(lt / "region3.csv", std::ios::binary)
            << WithColumns(testfx::Row(3, "Gamma", "Only LT", "39999"),
                           {{11, "5"}, {29, "-99.9"}, {30, "-99.9"}})
            << "\r\n";
        std::ofstream(lt / "SOURCES.csv", std::ios::binary)
            << "region,country,station,wmo,file,source,licence,origin,first_year,last_year,"
               "years\r\n"
               "1,Alpha,Last LT,12,010010-99999,ISD-Lite,free,https://x,1991,2020,30\r\n";
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ChooseDataSet(TDataSet::dsTypicalYear);
    }
    TDataSetMenu* Menu() const { return form->dataSetMenu; }
};

} // namespace

TEST_F(DataSetTest, LongTermIsDisabledWithTheReasonUntilItsFolderHoldsStations) {
    form = std::make_unique<TMainWindow>();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->TypicalYearAction->isChecked());
    EXPECT_FALSE(Menu()->LongTermAction->isEnabled());
    EXPECT_EQ(Menu()->LongTermAction->text(),
              QStringLiteral("&Long term (not available: there is no LongTerm folder)"));
    // Beside the units in the View menu.
    QStringList view;
    for (QAction* a : form->viewMenu->actions())
        if (a->menu()) view << a->menu()->objectName();
    EXPECT_EQ(view, (QStringList{"Units1", "DataSet1"}));

    fs::create_directories(dir.root / "LongTerm");
    Menu()->UpdateEntries();
    EXPECT_TRUE(Menu()->LongTermAction->text().contains(QStringLiteral("holds no stations")));

    WriteLongTerm();
    Menu()->UpdateEntries();
    EXPECT_TRUE(Menu()->LongTermAction->isEnabled());
    EXPECT_EQ(Menu()->LongTermAction->text(), QStringLiteral("&Long term"));

    // Emptied while the menu still offered it: refused with the reason, and
    // the window stays on the typical year.
    for (const char* f : {"region1.csv", "region3.csv"})
        std::ofstream(dir.root / "LongTerm" / f, std::ios::binary);
    Menu()->LongTermAction->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("holds no stations"))) << errors[0].toStdString();
    EXPECT_EQ(ChosenDataSet(), TDataSet::dsTypicalYear);
    EXPECT_TRUE(Menu()->TypicalYearAction->isChecked());
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
}

TEST_F(DataSetTest, LongTermShowsTheSameStationWithItsYearsReturnPeriodsAndComparison) {
    WriteLongTerm();
    form = std::make_unique<TMainWindow>();
    // The typical year of a station in both sets already shows the comparison.
    std::string page = Page(dir.root);
    EXPECT_EQ(page.rfind("Typical year|110 years |", 0), 0u) << page;
    EXPECT_NE(
        page.find("<td class=\"v\">0.1</td><td class=\"v\">-8.1</td><td class=\"v\">+8.2</td>"),
        std::string::npos)
        << page;

    // The map, once open, shows the stations of the chosen set.
    TMapWindow* map = form->MapWindow();
    map->EnsureLoaded();
    errors.clear(); // the fixture has no outlines file
    EXPECT_EQ(map->mapView->Stations().size(), 14u);

    Menu()->LongTermAction->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last LT"));
    EXPECT_EQ(map->mapView->Stations().size(), 2u);
    page = Page(dir.root);
    // Gumbel by hand: K(T) = -(sqrt 6 / pi) (0.5772 + ln ln (T / (T - 1))) is
    // 0.7195, 1.3046, 1.8658, 2.5923 for 5, 10, 20, 50 years; 35 + 2 K and
    // -10 - 3 K.
    EXPECT_EQ(page.rfind("Long term|30 years (1991\xE2\x80\x93"
                         "2020)|36.4 37.6 38.7 40.2|"
                         "-12.2 -13.9 -15.6 -17.8||",
                         0),
              0u)
        << page;
    EXPECT_NE(page.find("Typical year beside long term"), std::string::npos);
    EXPECT_TRUE(form->statusLine->currentMessage().contains(QStringLiteral("Long term")));

    // The search, the browse lists and the next station read the long-term set.
    form->ReportTools->FindAction->trigger();
    TStationSearchBox* box = form->ReportTools->SearchBox;
    QTest::keyClicks(box, QStringLiteral("only"));
    ASSERT_EQ(box->MatchTexts().size(), 1);
    box->ChooseMatch(0);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Only LT"));
    page = Page(dir.root);
    EXPECT_NE(page.find("|&ndash;<sup>&dagger;</sup> &ndash;<sup>&dagger;</sup>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("only 5 years of data, fewer than the 8 the annual extremes need."),
              std::string::npos);
    EXPECT_EQ(page.find("Typical year beside long term"), std::string::npos);

    // A station the typical year does not hold: back to its start station.
    Menu()->TypicalYearAction->trigger();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    EXPECT_TRUE(form->statusLine->currentMessage().contains(
        QStringLiteral("Only LT (WMO 39999) is not in it")))
        << form->statusLine->currentMessage().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(DataSetTest, TheChoiceIsRememberedWhileTheSetIsThere) {
    WriteLongTerm();
    form = std::make_unique<TMainWindow>();
    Menu()->LongTermAction->trigger();
    form.reset();
    form = std::make_unique<TMainWindow>();
    EXPECT_TRUE(Menu()->LongTermAction->isChecked());
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last LT"));
    EXPECT_TRUE(Menu()->Notice.isEmpty());

    // Removed between runs: the typical year, and the status line says why.
    form.reset();
    fs::remove_all(dir.root / "LongTerm");
    form = std::make_unique<TMainWindow>();
    EXPECT_EQ(ChosenDataSet(), TDataSet::dsTypicalYear);
    EXPECT_TRUE(Menu()->TypicalYearAction->isChecked());
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    EXPECT_EQ(form->statusLine->currentMessage(),
              QStringLiteral("The long term data set cannot be shown (there is no LongTerm "
                             "folder); showing the typical year."));
    EXPECT_TRUE(errors.isEmpty());
}
