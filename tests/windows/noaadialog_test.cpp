// File > Long-term values from NOAA... against a loopback server: a station
// found in the list, downloaded, computed, shown and kept; Cancel in the
// middle; and the faults told as sentences in the dialog, the viewer going on.
#include "isdserver.h"
#include "noaadialog.h"
#include "userdata.h"
#include "windowfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <filesystem>

namespace fs = std::filesystem;
using aerolune::testing::TIsdServer;

namespace {

const std::string Dfw = "722590-03927";

class NoaaDialogTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The tables a computed station needs, NOAA's list as shipped, and
        // the cache inside the test's folder.
        const fs::path app = AEROLUNE_APP_DATA;
        fs::create_directories(dir.root / "Data" / "Places");
        for (const char* f : {"countries.csv", "divisions.csv", "Places/US.csv", "Places/country_iso_codes.ini"})
            if (fs::exists(app / "Data" / f)) fs::copy_file(app / "Data" / f, dir.root / "Data" / f);
        fs::copy(app / "ISD", dir.root / "ISD");
        fs::copy_file(app / "Report" / "template.htm", dir.root / "Report" / "template.htm",
                      fs::copy_options::overwrite_existing);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir.root / "xdg").string()));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((dir.root / "cache").string()));
        for (int y : {2017, 2018, 2019}) {
            const std::string name = Dfw + "-" + std::to_string(y) + ".gz";
            fs::create_directories(dir.root / "www" / std::to_string(y));
            fs::copy_file(fs::path(AEROLUNE_ISD_FIXTURES) / name, dir.root / "www" / std::to_string(y) / name);
        }
        form = std::make_unique<TMainWindow>();
        form->show();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        server.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }
    // Starts the server and opens the dialog with the station list read.
    void Open(const std::string& rules = {}, const std::string& url = {}) {
        server = std::make_unique<TIsdServer>(dir.root / "www", rules, dir.root);
        QSettings().setValue(QString::fromLatin1(TNoaaDialog::BaseUrlKey),
                             QString::fromStdString(url.empty() ? server->Url : url));
        auto* action = form->findChild<QAction*>(QStringLiteral("NoaaLongTerm1"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        dialog = form->findChild<TNoaaDialog*>();
        ASSERT_NE(dialog, nullptr);
        QSignalSpy loaded(dialog, &TNoaaDialog::ListLoaded);
        ASSERT_TRUE(dialog->ListReady() || loaded.wait(30000));
        ASSERT_TRUE(dialog->ListReady()) << dialog->Status().toStdString();
    }
    // Chooses the station by its ICAO code and the years.
    void Choose(const char* find, int first, int last) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("findEdit")), QString::fromLatin1(find));
        dialog->findChild<QSpinBox*>(QStringLiteral("firstYearSpin"))->setValue(first);
        dialog->findChild<QSpinBox*>(QStringLiteral("lastYearSpin"))->setValue(last);
    }
    void Press(const char* name) {
        auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    void WaitForRun() {
        QSignalSpy done(dialog, &TNoaaDialog::RunFinished);
        ASSERT_TRUE(!dialog->Busy() || done.wait(60000));
        EXPECT_FALSE(dialog->Busy());
    }
    std::vector<std::string> CachedFiles() const {
        std::vector<std::string> files;
        if (fs::exists(dir.root / "cache"))
            for (const auto& f : fs::recursive_directory_iterator(dir.root / "cache"))
                if (f.is_regular_file()) files.push_back(f.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string Report() const { return form->reportLines.join(QStringLiteral("\n")).toStdString(); }

    std::unique_ptr<TIsdServer> server;
    TNoaaDialog* dialog = nullptr;
};

} // namespace

TEST_F(NoaaDialogTest, AStationIsDownloadedComputedShownAndKept) {
    Open();
    Choose("kdfw", 2017, 2019);
    EXPECT_EQ(dialog->ChosenId().toStdString(), Dfw);
    Press("downloadButton");
    EXPECT_TRUE(dialog->Busy());
    WaitForRun();
    const std::string status = dialog->Status().toStdString();
    EXPECT_NE(status.find("3 years downloaded or in the cache; 3 usable years, 2017 to 2019"), std::string::npos)
        << status;
    EXPECT_TRUE(Text("stationEdit").startsWith(QStringLiteral("Dallas"))) << Text("stationEdit").toStdString();
    EXPECT_NE(Report().find("Computed from NOAA's hourly observations</b> (ISD-Lite) of station 722590-03927"),
              std::string::npos);
    EXPECT_EQ(CachedFiles(), (std::vector<std::string>{Dfw + "-2017.gz", Dfw + "-2018.gz", Dfw + "-2019.gz"}));

    Press("keepButton");
    ASSERT_EQ(UserData->Kept().Load().size(), 1u);
    EXPECT_NE(UserData->Kept().Load()[0].SourceLine.find(server->Url), std::string::npos);
    EXPECT_TRUE(UserData->RemoveAction->isEnabled());

    // A second run takes the years from the cache; the server is not asked again.
    Press("downloadButton");
    WaitForRun();
    EXPECT_EQ(server->Requests().size(), 3u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(NoaaDialogTest, CancelStopsTheDownloadAndKeepsNothingPartial) {
    const std::string slow = "[\"slow\"]";
    Open("{\"/2017/" + Dfw + "-2017.gz\": " + slow + ", \"/2018/" + Dfw + "-2018.gz\": " + slow +
         ", \"/2019/" + Dfw + "-2019.gz\": " + slow + "}");
    const QString before = Text("stationEdit");
    Choose("kdfw", 2017, 2019);
    Press("downloadButton");
    for (int i = 0; i < 100 && server->Requests().size() < 3; ++i) QTest::qWait(20);
    QTest::qWait(100);
    Press("cancelButton");
    WaitForRun();
    EXPECT_TRUE(dialog->Status().startsWith(QStringLiteral("Cancelled."))) << dialog->Status().toStdString();
    EXPECT_TRUE(CachedFiles().empty());
    EXPECT_EQ(Text("stationEdit"), before);
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("keepButton"))->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(NoaaDialogTest, FaultsAreSentencesInTheDialog) {
    struct TCase {
        const char* Name;
        std::string Url; // empty: the test server
        int First, Last;
        const char* Status;
    } cases[] = {
        {"server down", "http://127.0.0.1:1", 2017, 2019, "The server could not be reached ("},
        {"no file held", "", 2001, 2002, "NOAA holds no file of station 722590-03927 for the years 2001 to 2002."},
        {"too few years", "", 2018, 2019, "These years give no long-term values: 2 usable years of 2; at least 3 needed"},
        {"plain HTTP elsewhere", "http://example.com/isd-lite", 2017, 2019, "Plain HTTP is allowed only towards this computer"},
    };
    const QString before = Text("stationEdit");
    for (const TCase& c : cases) {
        delete form->findChild<TNoaaDialog*>();
        Open({}, c.Url);
        Choose("kdfw", c.First, c.Last);
        Press("downloadButton");
        WaitForRun();
        EXPECT_TRUE(dialog->Status().startsWith(QString::fromUtf8(c.Status))) << c.Name << ": "
                                                                            << dialog->Status().toStdString();
        EXPECT_EQ(Text("stationEdit"), before) << c.Name;
        server.reset();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
