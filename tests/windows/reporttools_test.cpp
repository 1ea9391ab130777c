// The report's commands in the main window: units, spreadsheet copy, PDF and
// the station search.
#include "reporttools.h"
#include "stationsearchbox.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBrowser>

#include <functional>

namespace {
std::string Page(const std::filesystem::path& root) {
    std::ifstream in(root / "Report" / "climate.htm", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(MainWindowTest, UnitsChoiceChangesThePageAndIsRemembered) {
    std::ofstream(dir.root / "Report" / "template.htm", std::ios::binary)
        << "<#c04db> <#u_t> <#dbc>\n";
    form = std::make_unique<TMainWindow>();
    // Fixture row "Last": column 31 holds 0.31.
    EXPECT_EQ(Page(dir.root), "0.3 \xC2\xB0" "C 0.3\r\n");
    form->ReportTools->IpAction->trigger();
    EXPECT_EQ(Page(dir.root), "32.6 \xC2\xB0" "F 0.3\r\n"); // the designed tag stays SI
    form.reset();
    form = std::make_unique<TMainWindow>();
    EXPECT_EQ(form->ReportTools->Units(), UnitSystem::IP);
    EXPECT_TRUE(form->ReportTools->IpAction->isChecked());
    EXPECT_EQ(Page(dir.root), "32.6 \xC2\xB0" "F 0.3\r\n");
    form->ReportTools->SiAction->trigger();
    EXPECT_EQ(Page(dir.root), "0.3 \xC2\xB0" "C 0.3\r\n");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, FileMenuHoldsTheNewCommandsBesideTheDesignedOnes) {
    form = std::make_unique<TMainWindow>();
    QStringList texts;
    for (QAction* a : form->fileMenu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{"&Open weather data...", "Open weather data &folder...",
                                  "Long-term values from &NOAA...", "&Keep in my stations",
                                  "&Remove from my stations", "-", "&Browse...",
                                  "&Import ASHRAE record", "-",
                                  "&Copy to Clipboard", "Copy design &values",
                                  "Export to &text", "Export to &XML", "Save &map as PNG...", "-",
                                  "&Print report...",
                                  "Save report as P&DF...", "-", "&Exit"}));
}

// Alt and a letter reaches one entry of a menu: no two entries of one menu
// (or of the menu bar) share a mnemonic, and none marks a blank.
TEST_F(MainWindowTest, MenuMnemonicsAreUniqueLetters) {
    form = std::make_unique<TMainWindow>();
    std::function<void(const QString&, const QList<QAction*>&)> check =
        [&](const QString& where, const QList<QAction*>& actions) {
            QMap<QChar, QString> seen;
            for (QAction* a : actions) {
                const QString text = a->text();
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                if (amp >= 0 && amp + 1 < text.size()) {
                    const QChar key = text[amp + 1].toLower();
                    EXPECT_TRUE(key.isLetterOrNumber()) << (where + ": " + text).toStdString();
                    EXPECT_FALSE(seen.contains(key))
                        << (where + ": " + text + " and " + seen.value(key)).toStdString();
                    seen[key] = text;
                }
                if (a->menu()) check(text, a->menu()->actions());
            }
        };
    check(QStringLiteral("menu bar"), form->menuBar()->actions());
}

TEST_F(MainWindowTest, UnitsSitInTheOneViewMenu) {
    form = std::make_unique<TMainWindow>();
    int viewMenus = 0;
    for (QAction* a : form->menuBar()->actions())
        if (a->menu() && a->menu()->title() == QStringLiteral("&View")) {
            ++viewMenus;
            EXPECT_EQ(a->menu(), form->ReportTools->ViewMenu);
        }
    EXPECT_EQ(viewMenus, 1);
}

TEST_F(MainWindowTest, CopyDesignValuesPutsTabSeparatedRows) {
    form = std::make_unique<TMainWindow>();
    form->ReportTools->CopyValuesAction->trigger();
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 100);
    EXPECT_EQ(lines[0], QStringLiteral("Design value\tValue\tUnit"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Station\tLast\t")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Cooling dry bulb 0.4 %\t0.3\t\u00B0C")));
    for (const QString& l : lines)
        EXPECT_EQ(l.count(QLatin1Char('\t')), 2) << l.toStdString();
    // The designed copy is unchanged: the text listing.
    form->copyAction->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Country = Alpha\r\n")));
}

TEST_F(MainWindowTest, SaveReportAsPdfSuggestsTheStationName) {
    form = std::make_unique<TMainWindow>();
    QString suggested;
    const QString target = QString::fromStdString((dir.root / "out").string());
    Seams().saveFileName = [&](QWidget*, const QString&, const QString& path, const QString&) {
        suggested = path;
        return target;
    };
    form->ReportTools->SavePdfAction->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/Aerolune report Last 12.pdf")))
        << suggested.toStdString();
    EXPECT_TRUE(std::filesystem::exists(dir.root / "out.pdf"));
    // Cancelled: nothing written, no error.
    Seams().saveFileName = [](QWidget*, const QString&, const QString&, const QString&) {
        return QString();
    };
    std::filesystem::remove(dir.root / "out.pdf");
    form->ReportTools->SavePdfAction->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.root / "out.pdf"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, SearchLoadsTheStationAndNextGoesOnFromThere) {
    form = std::make_unique<TMainWindow>();
    form->show();
    form->ReportTools->FindAction->trigger();
    TStationSearchBox* box = form->ReportTools->SearchBox;
    QTest::keyClicks(box, QStringLiteral("r5s1"));
    ASSERT_EQ(box->MatchTexts().size(), 1);
    box->ChooseMatch(0);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R5S1"));
    EXPECT_EQ(Text("regionEdit"), QStringLiteral("5"));
    Click("nextStationLink");
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("R5S2"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, SearchFindsTownsWithTheirNearestStationsAndSaysWhenNothingMatches) {
    std::filesystem::create_directories(dir.root / "Data" / "Places");
    std::ofstream(dir.root / "Data" / "Places" / "country_iso_codes.ini", std::ios::binary)
        << "[codes]\r\nAL=Alpha\r\n";
    std::ofstream(dir.root / "Data" / "Places" / "AL.csv", std::ios::binary)
        << "Firstville,North,12.3,1.5\r\n";
    form = std::make_unique<TMainWindow>();
    form->show();
    form->ReportTools->FindAction->trigger();
    TStationSearchBox* box = form->ReportTools->SearchBox;
    QTest::keyClicks(box, QStringLiteral("firstv"));
    const QStringList lines = box->MatchTexts();
    ASSERT_EQ(lines.size(), static_cast<int>(TStationSearchBox::NearestPerPlace));
    // "First" lies at 12.345 N 1.5 E: 5.0 km from the town.
    EXPECT_EQ(lines[0], QString::fromUtf8("Firstville (North, Alpha) \u2192 First, 5.0 km"));
    box->ChooseMatch(0);
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First"));
    // The query belonged to the station before: the field is emptied.
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(form->statusBar()->currentMessage(), lines[0]);

    QTest::keyClicks(box, QStringLiteral("cologne"));
    ASSERT_EQ(box->MatchTexts().size(), 1);
    EXPECT_EQ(box->MatchTexts()[0], QString::fromUtf8("No station or town matches \u201Ccologne\u201D"));
    EXPECT_EQ(form->statusBar()->currentMessage(), box->MatchTexts()[0]);
    box->ChooseMatch(0); // chooses nothing
    EXPECT_EQ(Text("stationEdit"), QStringLiteral("First"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(MainWindowTest, ExportsSayWhereTheyWentAndThatTheyReplacedAFile) {
    form = std::make_unique<TMainWindow>();
    const QString path = QString::fromStdString((dir.root / "clima.txt").string());
    form->exportText();
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Saved to ") + path);
    form->exportText();
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Replaced ") + path);
    EXPECT_EQ(opened, (QStringList{path, path}));
}
