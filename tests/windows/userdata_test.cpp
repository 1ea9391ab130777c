// The user's own weather data in the viewer: a file opened off the
// user-interface thread becomes the shown station with its origin on the
// report, can be kept, found again after a restart and removed; a bad file,
// Cancel or an unanswered form leave the station shown and the file alone.
#include "reporttools.h"
#include "stationsearchbox.h"
#include "userdata.h"
#include "windowfixture.h"

#include <QSignalSpy>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string Isenvad = std::string(AEROLUNE_EPW_FIXTURES) + "/DNK_MJ_Isenvad.060680_TMYx.epw.xz";

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UserDataTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The country and division tables and one place list as shipped, the
        // real report template, and the user's data folder inside the test's.
        const fs::path shipped = AEROLUNE_SHIPPED_DATA;
        fs::create_directories(dir.root / "Data" / "Places");
        for (const char* f : {"countries.csv", "divisions.csv", "Places/DK.csv"})
            fs::copy_file(shipped / f, dir.root / "Data" / f);
        fs::copy_file(AEROLUNE_TEMPLATE, dir.root / "Report" / "template.htm",
                      fs::copy_options::overwrite_existing);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir.root / "xdg").string()));
        form = std::make_unique<TMainWindow>();
        form->show();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }
    // Opens the file and waits until the work is done.
    void Open(const std::string& path, bool cancel = false) {
        QSignalSpy done(UserData, &TUserData::OpenFinished);
        UserData->OpenFile(QString::fromStdString(path));
        if (cancel) UserData->CancelOpen();
        ASSERT_TRUE(done.count() > 0 || done.wait(20000)) << path;
        EXPECT_FALSE(UserData->Busy());
    }
    std::string Report() const { return form->reportLines.join(QStringLiteral("\n")).toStdString(); }
    QStringList Search(const QString& text) {
        form->ReportTools->FindAction->trigger();
        TStationSearchBox* box = form->ReportTools->SearchBox;
        box->clear();
        QTest::keyClicks(box, text);
        return box->MatchTexts();
    }
    fs::path KeptRows() const { return UserData->Kept().RowsFile(); }
};

} // namespace

TEST_F(UserDataTest, OpenedFileIsShownKeptFoundAfterARestartAndRemoved) {
    ASSERT_NE(UserData, nullptr);
    EXPECT_FALSE(UserData->KeepAction->isEnabled());
    Open(Isenvad);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Isenvad"));
    EXPECT_EQ(Text("countryEdit"), QStringLiteral("Denmark"));
    EXPECT_EQ(Text("stateProvEdit"), QStringLiteral("Central Jutland"));
    const std::string report = Report();
    EXPECT_NE(report.find("Computed from your own weather file</b> DNK_MJ_Isenvad.060680_TMYx.epw.xz"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("8,760 hours, one typical year, its months taken from the years"),
              std::string::npos);
    EXPECT_NE(report.find("Usable hours after screening: dry bulb"), std::string::npos);
    EXPECT_NE(UserSourceText().find("DNK_MJ_Isenvad.060680_TMYx.epw.xz"), std::string::npos);
    EXPECT_FALSE(fs::exists(KeptRows())); // nothing stored before Keep

    UserData->KeepAction->trigger();
    EXPECT_NE(Slurp(KeptRows()).find(",Isenvad,060680,"), std::string::npos);
    EXPECT_NE(Report().find("Kept in my stations"), std::string::npos);
    EXPECT_TRUE(UserData->RemoveAction->isEnabled());

    // Next leaves the user's station for the first station of its region.
    Click("nextStationLink");
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R6S1"));
    EXPECT_EQ(Report().find("your own weather file"), std::string::npos);
    EXPECT_EQ(UserSourceText(), "");

    // A new window (a restart) finds the kept station by the search field.
    form.reset();
    form = std::make_unique<TMainWindow>();
    form->show();
    const QStringList matches = Search(QStringLiteral("isenvad"));
    ASSERT_EQ(matches.size(), 1);
    form->ReportTools->SearchBox->ChooseMatch(0);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Isenvad"));
    EXPECT_NE(Report().find("Kept in my stations"), std::string::npos);
    ASSERT_TRUE(UserData->RemoveAction->isEnabled());
    UserData->RemoveAction->trigger();
    EXPECT_TRUE(UserData->Kept().Load().empty());
    EXPECT_EQ(Search(QStringLiteral("isenvad")),
              QStringList{QStringLiteral("No station or town matches \u201Cisenvad\u201D")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(UserDataTest, BadFileOrCancelLeavesTheStationAndTheFile) {
    const fs::path notes = dir.root / "notes.epw";
    std::ofstream(notes, std::ios::binary) << "Meeting notes\n";
    const QString before = Text("stationEdit");
    Open(notes.string());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("notes.epw\" as weather data: line 1: not an EPW "
                                                  "file (no LOCATION line).")))
        << errors[0].toStdString();
    EXPECT_EQ(Text("stationEdit"), before);
    EXPECT_EQ(Slurp(notes), "Meeting notes\n");

    errors.clear();
    Open(Isenvad, true);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(Text("stationEdit"), before);
    EXPECT_FALSE(UserData->ShowsOwnStation());
}

TEST_F(UserDataTest, AFileWithoutCountryOrWmoNumberAsksAndShowsOnlyWhatIsGiven) {
    // The fixture's hours under a LOCATION line without WMO number and with
    // a country code nobody knows.
    std::string text = aerolune::design::ReadInputFile(Isenvad);
    text.replace(0, text.find('\n'), "LOCATION,My Site,-,XYZ,own,,56.1,9.2,1.0,60.0");
    const fs::path site = dir.root / "site.epw";
    std::ofstream(site, std::ios::binary) << text;
    struct {
        bool answer;
        QString shown;
    } cases[] = {{false, Text("stationEdit")}, {true, QStringLiteral("My Site")}};
    for (const auto& c : cases) {
        int asked = 0;
        UserData->AskCountry = [&](QWidget*, aerolune::design::TUserStation& u, const auto&) {
            ++asked;
            EXPECT_EQ(u.CountryCode, "XYZ");
            u.CountryCode = "DNK";
            return c.answer;
        };
        Open(site.string());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Text("stationEdit"), c.shown);
    }
    EXPECT_EQ(Text("countryEdit"), QStringLiteral("Denmark"));
    EXPECT_EQ(Text("regionEdit"), QStringLiteral("6"));
    EXPECT_EQ(Weather->WMONumber, "unknown");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(UserDataTest, AFolderOfIsdLiteYearsIsComputedAndTwoStationsAreRefused) {
    fs::copy(AEROLUNE_ISD_DATA, dir.root / "ISD");
    const fs::path years = dir.root / "dfw";
    fs::copy(AEROLUNE_ISD_FIXTURES, years);
    Seams().openFolder = [&](QWidget*, const QString&, const QString&) {
        return QString::fromStdString(years.string());
    };
    QSignalSpy done(UserData, &TUserData::OpenFinished);
    UserData->OpenFolderAction->trigger();
    ASSERT_TRUE(done.count() > 0 || done.wait(30000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Dallas/Ft Worth International AP"));
    EXPECT_EQ(Text("countryEdit"), QStringLiteral("United States"));
    EXPECT_EQ(Weather->Period, 3);
    const std::string report = Report();
    EXPECT_NE(report.find("Computed from your own NOAA ISD-Lite data</b>, 3 year files "
                          "722590-03927-2017.gz to 722590-03927-2019.gz"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("3 usable years, 2017 to 2019, 3 of them with dew points"),
              std::string::npos);
    // A long-term record whichever data set is chosen, also once kept.
    EXPECT_EQ(UserLongTermYears(), (std::pair<int, int>{2017, 2019}));
    EXPECT_NE(report.find("Long term"), std::string::npos);
    UserData->KeepAction->trigger();
    EXPECT_EQ(UserLongTermYears(), (std::pair<int, int>{2017, 2019}));
    EXPECT_NE(report.find("Usable hours after screening: dry bulb"), std::string::npos);

    // Years of another station among them: refused, naming both, and the
    // station stays.
    fs::copy_file(years / "722590-03927-2019.gz", years / "723403-13963-2019.gz");
    Open(years.string());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("two stations, 722590-03927")))
        << errors[0].toStdString();
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("Dallas/Ft Worth International AP"));
}
