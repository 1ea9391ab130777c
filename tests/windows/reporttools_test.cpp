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
#include <QTextBrowser>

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
    EXPECT_EQ(texts, (QStringList{"&Open weather data...", "&Keep in my stations",
                                  "&Remove from my stations", "-", "Browse...",
                                  "Import ASHRAE record", "-",
                                  "&Copy to Windows Clipboard", "Copy design &values",
                                  "&Export to text", "Export to& XML", "Save map as &PNG...", "-",
                                  "&Print report...",
                                  "Save report as P&DF...", "-", "&Exit"}));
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
