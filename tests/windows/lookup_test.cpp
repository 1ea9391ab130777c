/*
 * Drives the viewer's main window through its lookup, browse, export and about commands against
 * data files written to a temporary folder. The fixture writes the country and place lists, builds
 * the window and points the MainWindow global at it. A test then fills boxes and presses buttons,
 * and reads the outcome back from the boxes and from the errors and opened lists. Dialogs do not
 * wait for a user: a test puts a function into Seams().execDialog before the click that would open
 * one, and that function inspects the dialog and answers it. Tests that make their own browse or
 * about window set the matching global to it and clear it again before that local window is
 * destroyed.
 */
#include "aboutform.h"
#include "browsewindow.h"
#include "selectfromlist.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>

#include <filesystem>

namespace {

class Lookups : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The base SetUp comes first and the window is built last, so the lists below are on disk
        // before any window code runs.
        std::filesystem::create_directories(dir.root / "Data" / "Places");
        // The keys name the place files: AL leads to AL.csv. Beta's key climbs two folders, so
        // from Data/Places it leads to escape.csv in the root, which is written below so that the
        // path has a real file at its end.
        Write("Data/Places/country_iso_codes.ini",
              "[codes]\r\nAL=Alpha\r\n../../escape=Beta\r\nZZ=Zeta\r\n");
        // The lines are deliberately unsorted and hold the awkward cases: two names that differ in
        // letter case, two that share name and division, and one line without coordinates.
        Write("Data/Places/AL.csv", "Cape Town, WC, -33.92, 18.42\r\ncape town,X,1,2\r\n"
                                    "Durban,KZN,-29.86,31.03\r\nShort,X\r\n"
                                    "Aach,BW,47.84,8.85\r\nAach,BW,49.78,6.60\r\n");
        Write("escape.csv", "Outside,X,1,2\r\n");
        form = std::make_unique<TMainWindow>();
        MainWindow = form.get();
    }
    void TearDown() override {
        // The global is a bare pointer to the window that form owns, so it is cleared before the
        // base class takes the rest down.
        MainWindow = nullptr;
        MainWindowTest::TearDown();
    }
    void Write(const char* relative, const std::string& text) {
        // Binary mode keeps the CR LF pairs as written. The temporary stream closes at the end of
        // the statement, so the file is complete when the next line runs.
        std::ofstream(dir.root / relative, std::ios::binary) << text;
    }
    // Answers the next pick list with `row` (or -1 for no choice) and Accept.
    void AnswerPick(int row, QStringList* shown = nullptr) {
        // The function stays installed until another replaces it, so a later dialog gets the same
        // answer. It holds shown as a pointer and appends to it, so the caller's list must start
        // empty and outlive the click. The cast requires the dialog to be a pick list.
        Seams().execDialog = [row, shown](QDialog* d) {
            auto* pick = static_cast<TSelectFromList*>(d);
            if (shown)
                for (int i = 0; i < pick->itemList->count(); ++i)
                    *shown << pick->itemList->item(i)->text();
            // With -1 the row that the window itself made current stays, and accepting then takes
            // that one.
            if (row >= 0) {
                pick->itemList->setCurrentRow(row);
            }
            pick->acceptChoice();
            return pick->result();
        };
    }
};

} // namespace

TEST_F(Lookups, CountryAndPlacePicksFillTheBoxes) {
    QStringList countries;
    AnswerPick(2, &countries);
    ClickButton("pickCountryButton");
    EXPECT_EQ(countries, (QStringList{"Alpha", "Beta", "Zeta"}));
    EXPECT_EQ(Text("placeCountryEdit"), QStringLiteral("Zeta"));
    // Choosing a country empties the place box, which held the name of the station shown at
    // start-up.
    EXPECT_EQ(Text("placeNameEdit"), QString());

    form->placeCountryEdit->setText(QStringLiteral("ALPHA")); // matched without regard to case
    QStringList places;
    AnswerPick(3, &places); // the second "cape town"
    ClickButton("pickPlaceButton");
    // Sorted by name, equal names in file order. Equal names (letter case
    // aside) are told apart by their division, and by their position where
    // that is equal too.
    EXPECT_EQ(places, (QStringList{"Aach (BW, 47.84, 8.85)", "Aach (BW, 49.78, 6.60)",
                                   "Cape Town (WC)", "cape town (X)", "Durban", "Short"}));
    // The line chosen gives the position, not the first of its name.
    EXPECT_EQ(Text("placeNameEdit"), QStringLiteral("CAPE TOWN"));
    // Row 3 of the sorted list is the second line of the file, "cape town,X,1,2". Going back by
    // name would have found the first line and given -33.92 and 18.42.
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("1"));
    EXPECT_EQ(Text("longitudeEdit"), QStringLiteral("2"));
    // Row 1 is the second Aach. Both share the division BW, so the coordinates are all that tells
    // the two apart.
    AnswerPick(1);
    ClickButton("pickPlaceButton");
    EXPECT_EQ(Text("placeNameEdit"), QStringLiteral("AACH"));
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("49.78"));
    EXPECT_EQ(Text("longitudeEdit"), QStringLiteral("6.60"));

    // A line without coordinates leaves the boxes as they are.
    AnswerPick(5);
    ClickButton("pickPlaceButton");
    EXPECT_EQ(Text("placeNameEdit"), QStringLiteral("AACH"));
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("49.78"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(Lookups, PickListsAreSortedByNameAndOpenAtTheCurrentEntry) {
    // This replaces the list from SetUp while the window already exists, so the test also relies
    // on the file being read when the button is pressed.
    Write("Data/Places/country_iso_codes.ini",
          "[codes]\r\nZZ=Zeta\r\nAL=Alpha\r\nOE=\xC3\x96sterreich\r\nBE=Beta\r\n");
    // The station shown lies at -33.97, -18.60. Zug at -30, -18 is by far the nearest to it, and
    // it sorts last, so opening there cannot be mistaken for opening at the top.
    Write("Data/Places/ZZ.csv", "Zug,X,-30,-18\r\nK\xC3\xB6ln,NRW,50.94,6.96\r\n"
                                "Aachen,NRW,50.78,6.08\r\n");
    QStringList shown;
    // currentRow() gives -1 when no row is current, so -2 tells a dialog that was not opened from
    // a list without a current row.
    int openedAt = -2;
    auto answer = [&](int row) {
        shown.clear();
        // row is copied because it is a parameter of answer and is gone by the time the dialog
        // runs. shown and openedAt are locals of the test and can be held by reference.
        Seams().execDialog = [&, row](QDialog* d) {
            auto* pick = static_cast<TSelectFromList*>(d);
            for (int i = 0; i < pick->itemList->count(); ++i)
                shown << pick->itemList->item(i)->text();
            // Read before any row is set, so it is the window's own choice and not the test's.
            openedAt = pick->itemList->currentRow();
            if (row >= 0) pick->itemList->setCurrentRow(row);
            pick->acceptChoice();
            return pick->result();
        };
    };
    form->placeCountryEdit->setText(QStringLiteral("beta"));
    answer(-1); // Accept as opened: the current country
    ClickButton("pickCountryButton");
    // Ö sorts with O, ahead of Zeta; by plain character code it would come after Z.
    EXPECT_EQ(shown, (QStringList{"Alpha", "Beta", QString::fromUtf8("\xC3\x96sterreich"), "Zeta"}));
    EXPECT_EQ(openedAt, 1);
    // The box was typed as "beta" and now has the spelling of the list.
    EXPECT_EQ(Text("placeCountryEdit"), QStringLiteral("Beta"));

    form->placeCountryEdit->setText(QStringLiteral("Zeta"));
    answer(1);
    ClickButton("pickPlaceButton");
    EXPECT_EQ(shown, (QStringList{"Aachen", QString::fromUtf8("K\xC3\xB6ln"), "Zug"}));
    EXPECT_EQ(openedAt, 2); // no place in the box: the one nearest the station
    EXPECT_EQ(Text("placeNameEdit"), QString::fromUtf8("K\xC3\x96LN")); // not "KöLN"
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("50.94"));
    answer(-1);
    ClickButton("pickPlaceButton");
    EXPECT_EQ(openedAt, 1); // at the place in the box
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

// A list that appeared for Beta would mean its key had been followed out of Data/Places, since
// escape.csv does exist there. Nowhere matches no country at all. Both cases end quietly, with no
// list and no error.
TEST_F(Lookups, PlaceCodeCannotLeaveThePlacesFolder) {
    form->placeCountryEdit->setText(QStringLiteral("Beta"));
    bool shown = false;
    Seams().execDialog = [&shown](QDialog*) {
        shown = true;
        return 2;
    };
    ClickButton("pickPlaceButton");
    EXPECT_FALSE(shown);
    form->placeCountryEdit->setText(QStringLiteral("Nowhere"));
    ClickButton("pickPlaceButton");
    EXPECT_FALSE(shown);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Lookups, PastedCoordinatesRunOneFind) {
    // Setting the text is enough to start the find; no button is pressed.
    form->mapQueryEdit->setText(QStringLiteral("-33.92, 18.42"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Last"));
    EXPECT_TRUE(LabelText("distanceLabel").endsWith(QStringLiteral(" [km] away")));
    EXPECT_NE(LabelText("distanceLabel"), QStringLiteral("[km] away"));
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("-33.97")); // the station's, after the refresh

    // Text without a comma is not taken for coordinates and is no error. With a comma both halves
    // must be numbers, and the first bad one ends the attempt: "a,b" reports 'a' and says nothing
    // of 'b'.
    form->mapQueryEdit->setText(QStringLiteral("no comma"));
    EXPECT_TRUE(errors.isEmpty());
    form->mapQueryEdit->setText(QStringLiteral("a,b"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("'a' is not a valid floating point value"));
}

TEST_F(Lookups, FindButtonsAndMap) {
    form->latitudeEdit->setText(QStringLiteral("12.3"));
    form->longitudeEdit->setText(QStringLiteral("1.5"));
    // This has no comma, so it starts no find of its own; it is there to show that the button
    // empties the box.
    form->mapQueryEdit->setText(QStringLiteral("typed"));
    ClickButton("findPlaceButton"); // Place Name "Find": the Lat/Long find, then an empty query
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First"));
    EXPECT_EQ(Text("mapQueryEdit"), QString());

    form->latitudeEdit->setText(QString());
    ClickButton("findNearestButton");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("'' is not a valid floating point value"));

    form->wmoNumberEdit->setText(QStringLiteral("50002"));
    ClickButton("findWmoButton");
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R5S2"));
    form->wmoNumberEdit->setText(QStringLiteral("no such"));
    ClickButton("findWmoButton");
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R7S2")); // the last station of region 7

    ClickButton("mapButton");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/findplace.htm")));
}

TEST_F(Lookups, BrowseWindowWalksRegionCountryStation) {
    // The combo lists the regions in this order, so index 2 is region 3. The countries file below
    // names C3 alone, which is why Beta and Gamma appear under the names in their own rows.
    Write("Data/regions.ini", "[region]\r\nOne=1\r\nTwo=2\r\nThree=3\r\n");
    Write("Data/countries.ini", "[country]\r\nC3=Country Three\r\n");
    dir.WriteRegion(
        2, {testfx::Row(2, "Beta", "Same Name", "21"), testfx::Row(2, "Gamma", "G", "22")});
    dir.WriteRegion(5, {testfx::Row(5, "Epsilon", "same name", "51")});
    TBrowseWindow browse;
    // With the global set, showBrowseWindow uses this window instead of making one. The first
    // showing fills the lists and uses up the pending flag, so a second showing leaves the
    // selection alone.
    BrowseWindow = &browse;
    EXPECT_TRUE(browse.FirstActivatePending());
    form->showBrowseWindow();
    EXPECT_FALSE(browse.FirstActivatePending());
    EXPECT_EQ(browse.regionCombo->count(), 3);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First")); // first station, first country, region 1

    // Each selection carries through to the next level: the region fills the countries, the first
    // country is chosen, and its first station is shown in the main window.
    browse.regionCombo->setCurrentIndex(2); // region 3
    ASSERT_EQ(browse.countryList->count(), 1);
    EXPECT_EQ(browse.countryList->item(0)->text(), QStringLiteral("Country Three"));
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R3S1"));

    browse.regionCombo->setCurrentIndex(1); // region 2: Beta, Gamma under their own names
    ASSERT_EQ(browse.countryList->count(), 2);
    EXPECT_EQ(browse.countryList->item(1)->text(), QStringLiteral("Gamma"));
    browse.countryList->setCurrentRow(1);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("G"));

    // Showing the window again changes nothing.
    form->showBrowseWindow();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("G"));
    EXPECT_EQ(browse.regionCombo->currentIndex(), 1);

    // Next steps on from the station found.
    Click("nextStationLink");
    // G is the last row of region 2, so the step crosses into region 3. The browse window keeps
    // its own selection, so the two windows now differ.
    EXPECT_EQ(Text("regionEdit"), QStringLiteral("3"));

    // A click on the station already chosen shows it again.
    browse.show();
    QListWidget* stations = browse.stationList;
    // Row 0 is already current, so clicking it changes no selection. The station has to come back
    // through the click itself, not through a change of row.
    ASSERT_EQ(stations->currentRow(), 0);
    QTest::mouseClick(stations->viewport(), Qt::LeftButton, {},
                      stations->visualItemRect(stations->item(0)).center());
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("G"));
    EXPECT_EQ(Text("regionEdit"), QStringLiteral("2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // A title of its own; Escape hides it, as its close box does.
    EXPECT_NE(browse.windowTitle(), form->windowTitle());
    QTest::keyClick(stations, Qt::Key_Escape);
    EXPECT_FALSE(browse.isVisible());
    BrowseWindow = nullptr;
}

TEST_F(Lookups, BrowseErrorLeavesFirstActivationToTryAgain) {
    Write("Data/regions.ini", "[region]\r\nOne=1\r\n");
    // The file goes after the main window has loaded, so the browse window's first fill is what
    // meets the gap. The flag stays set after a failed fill and is cleared by one that succeeds,
    // even when there is nothing to list.
    std::filesystem::remove(dir.root / "Data" / "region1.csv");
    TBrowseWindow browse;
    browse.fillOnFirstActivate();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(browse.FirstActivatePending());
    dir.WriteRaw(1, ""); // an empty region: nothing to choose, no error
    browse.fillOnFirstActivate();
    // Still the one error from the first attempt; the second added none.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(browse.FirstActivatePending());
    EXPECT_EQ(browse.countryList->count(), 0);
}

TEST_F(Lookups, MenuCommands) {
    // The clipboard holds the text listing, each line ended by CR LF.
    form->copyRecord();
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_EQ(clip.count(QStringLiteral("\r\n")), 29);
    EXPECT_TRUE(clip.endsWith(QStringLiteral("\r\n")));

    // The second export writes over the clima.txt of the first and opens it again, which puts the
    // XML file at index 2.
    form->exportText();
    form->exportText();
    form->exportXml();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/clima.txt")));
    EXPECT_TRUE(opened[2].endsWith(QStringLiteral("/clima.xml")));
    EXPECT_TRUE(std::filesystem::exists(dir.root / "clima.txt"));

    // Extremes: a hot station in region 4, a cold one in region 6.
    dir.WriteRegion(4, {testfx::Row(4, "C4", "Hot", "41", 0, 0, 5.0)});
    dir.WriteRegion(6, {testfx::Row(6, "C6", "Cold", "61", 0, 0, -5.0)});
    // Both searches cross regions: the window stands in region 1 before the first, moves to region
    // 4, and then to region 6.
    form->searchHighestDryBulb();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Hot"));
    form->searchLowestWetBulb();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Cold"));

    form->openHelpPage();
    form->openMailPage();
    // The indices carry on from the three exports above.
    EXPECT_TRUE(opened[3].endsWith(QStringLiteral("/Help/index.htm")));
    EXPECT_TRUE(opened[4].endsWith(QStringLiteral("/Help/mail.htm")));

    // A cancelled import changes nothing and puts the current directory back.
    Seams().openFileName = [](QWidget*, const QString&, const QString& filter,
                              const QString& suffix, const QString&) {
        EXPECT_EQ(filter, QStringLiteral("ASHRAE tbl (*.tbl)"));
        EXPECT_EQ(suffix, QStringLiteral("tbl"));
        // Stands in for a file dialog that leaves the process in another folder. The empty name
        // returned below means that the user cancelled.
        std::filesystem::current_path("/");
        return QString();
    };
    form->importRecord();
    EXPECT_EQ(std::filesystem::current_path(), dir.root);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Cold"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(Lookups, ExportToUnwritableFolderReportsAndOpensNothing) {
    // The folder is switched after the window was built, so the export is the step that meets the
    // missing one.
    aerolune::AppFolder = (dir.root / "no-such-folder").string() + "/";
    form->exportText();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot create file \"")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Lookups, AboutShowsTheViewersVersionModally) {
    const std::string exe = CurrentExePath();
    // Swaps the file name in the test program's own path: /b/tests would give /b/aerolune. The
    // version is read from that program, so the test is skipped where it has not been built.
    const std::string viewer = exe.substr(0, exe.find_last_of('/')) + "/aerolune";
    if (!std::filesystem::exists(viewer))
        GTEST_SKIP() << "the viewer is not built beside the tests";
    TAboutForm about(nullptr, viewer);
    AboutForm = &about;
    QDialog* shown = nullptr;
    // Returning at once keeps the modal call from blocking, and the pointer kept here shows that
    // the window in the global was the one opened.
    Seams().execDialog = [&shown](QDialog* d) {
        shown = d;
        return 0;
    };
    form->showAbout();
    EXPECT_EQ(shown, &about);
    EXPECT_TRUE(about.versionLabel->text().startsWith(QStringLiteral("Version: ")));
    EXPECT_EQ(about.nameLabel->text(), QStringLiteral("Aerolune"));
    AboutForm = nullptr;
}
