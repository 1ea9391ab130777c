// The report's parts outside the main window: the PDF, the units setting,
// the search box and the profile chart's labels.
#include "chartpanel.h"
#include "fixture.h"
#include "profilechart.h"
#include "reportprint.h"
#include "stationsearchbox.h"
#include "unitsetting.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace aerolune;

namespace {

std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TWeather Station() {
    TWeather w;
    w.ParseRow(testfx::Row(4, "Canada", "Montr\xC3\xA9"
                                        "al Test",
                           "716270", 45.47, -73.75));
    w.CoolingDBWB[0] = 29.4;
    w.StdP = 100.893;
    w.MonthlyDBWB[12] = 29.3; // July
    w.MonthlyDBWB[13] = 22.3;
    w.DailyRange[6] = 10.0;
    return w;
}

} // namespace

TEST(ReportPdf, ReportPageWithStationValueChartAndSourceThenPsychrometricChart) {
    testfx::TempDataDir dir;
    const std::string sources = (dir.root / "SOURCES.csv").string();
    std::ofstream(sources) << "region,country,station,wmo,file,source,licence,origin\n"
                           << "4,Canada,X,716270,f,CWEC,Open Government Licence - Canada,o\n";
    const TWeather w = Station();
    for (UnitSystem u : {UnitSystem::SI, UnitSystem::IP}) {
        const TReportSheet sheet =
            MakeReportSheet(w, ReadFile(AEROLUNE_TEMPLATE), 12, u, sources);
        ASSERT_TRUE(sheet.Chart);
        const std::string pdf = (dir.root / ReportPdfName(w).toStdString()).string();
        SaveReportPdf(QString::fromStdString(pdf), sheet, u);
        const std::string text = Shell("pdftotext '" + pdf + "' -");
        EXPECT_NE(text.find("Montr\xC3\xA9"
                            "al Test"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(u == UnitSystem::SI ? "29.4" : "84.9"), std::string::npos) << text;
        EXPECT_NE(text.find("Source: CWEC; licence: Open Government Licence - Canada"),
                  std::string::npos)
            << text;
        // The report on the first page, the psychrometric chart on the second.
        EXPECT_NE(Shell("pdfinfo '" + pdf + "'").find("Pages:           2\n"), std::string::npos);
        const std::string chartPage = Shell("pdftotext -f 2 -l 2 '" + pdf + "' -");
        EXPECT_NE(chartPage.find("Humidity ratio"), std::string::npos) << chartPage;
        EXPECT_NE(chartPage.find("716270"), std::string::npos) << chartPage;
        const std::string reportPage = Shell("pdftotext -f 1 -l 1 '" + pdf + "' -");
        EXPECT_EQ(reportPage.find("Humidity ratio,"), std::string::npos);
        // The profile chart is drawn as vectors: its legend and axis titles
        // are text, and the page holds no picture.
        for (const char* t : {"Dry bulb", "Wet bulb", "Hour", "2 % design day, July"})
            EXPECT_NE(reportPage.find(t), std::string::npos) << t << "\n" << reportPage;
        const std::string images = Shell("pdfimages -list -f 1 -l 1 '" + pdf + "'");
        EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images; // the header
    }
    EXPECT_EQ(ReportPdfName(w), QStringLiteral("Aerolune report Montr\u00E9al Test 716270.pdf"));
    TWeather odd = w;
    odd.Station = "A/B: C?";
    EXPECT_EQ(ReportPdfName(odd), QStringLiteral("Aerolune report AB C 716270.pdf"));
    EXPECT_ANY_THROW(SaveReportPdf(QStringLiteral("/nonexistent/dir/x.pdf"), TReportSheet{},
                                   UnitSystem::SI));
}

TEST(UnitSetting, SiUntilIpIsSaved) {
    testfx::TempDataDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(dir.root.string()));
    EXPECT_EQ(LoadUnitSystem(), UnitSystem::SI);
    SaveUnitSystem(UnitSystem::IP);
    EXPECT_EQ(LoadUnitSystem(), UnitSystem::IP);
    SaveUnitSystem(UnitSystem::SI);
    EXPECT_EQ(LoadUnitSystem(), UnitSystem::SI);
    // Kept in the program's one settings file.
    EXPECT_EQ(QSettings().value(QStringLiteral("View/Units")).toString(), QStringLiteral("si"));
}

TEST(StationSearchBox, TypedTextListsMatchesAndChoosingReportsTheRow) {
    TSearchIndex index;
    index.Add(6, 1, "K\xC3\xB6ln Bonn AP", "North Rhine-Westphalia", "Germany", "105130");
    index.Add(6, 2, "Bonn Hangelar", "North Rhine-Westphalia", "Germany", "105170");
    index.Add(4, 9, "Montr\xE9"
                    "al",
              "Quebec", "Canada", "716270");
    TStationSearchBox box(index);
    QSignalSpy chosen(&box, &TStationSearchBox::StationChosen);
    QTest::keyClicks(&box, QStringLiteral("koln"));
    ASSERT_EQ(box.MatchTexts().size(), 1);
    EXPECT_EQ(box.MatchTexts()[0],
              QStringLiteral("K\u00F6ln Bonn AP \u2014 North Rhine-Westphalia, Germany (105130)"));
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("bonn"));
    ASSERT_EQ(box.MatchTexts().size(), 2);
    EXPECT_TRUE(box.MatchTexts()[0].startsWith(QStringLiteral("Bonn Hangelar")));
    box.ChooseMatch(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 6);
    EXPECT_EQ(chosen[0][1].toInt(), 1);
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("MONTREAL"));
    box.ChooseMatch(0);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen[1][0].toInt(), 4);
    EXPECT_EQ(chosen[1][1].toInt(), 9);
    box.ChooseMatch(5); // no such match: nothing happens
    EXPECT_EQ(chosen.count(), 2);
}

TEST(ProfileChart, TitleAxesAndReadout) {
    const std::pair<double, const char*> hours[] = {
        {0, "00:00"}, {7.5, "07:30"}, {13.25, "13:15"}, {23.999, "24:00"}, {12.99, "12:59"}};
    for (const auto& [h, text] : hours)
        EXPECT_EQ(HourText(h), QString::fromLatin1(text)) << h;

    TWeather w = Station(); // HotMonth 7, ColdMonth 1
    EXPECT_EQ(ProfileMonth(w, 3), 3);
    EXPECT_EQ(ProfileMonth(w, 12), 6);
    EXPECT_EQ(ProfileMonth(w, 13), 0);
    EXPECT_EQ(ProfileTitle(6), QStringLiteral("2 % design day, July"));

    TChartPanel si, ip;
    DrawProfileChart(si, w, 12, UnitSystem::SI);
    DrawProfileChart(ip, w, 12, UnitSystem::IP);
    EXPECT_EQ(ip.Title(), QStringLiteral("2 % design day, July"));
    EXPECT_EQ(si.ScaleYLabel(), QStringLiteral("Temperature, \u00B0C"));
    EXPECT_EQ(ip.ScaleYLabel(), QStringLiteral("Temperature, \u00B0F"));
    ASSERT_EQ(ip.Lines().size(), 2u);
    for (std::size_t l = 0; l < 2; ++l)
        for (std::size_t i = 0; i < 25; ++i)
            EXPECT_NEAR(ip.Lines()[l]->Points[i]->Y, si.Lines()[l]->Points[i]->Y * 1.8 + 32, 1e-9);
    ASSERT_TRUE(ip.OnPositionText);
    EXPECT_EQ(ip.OnPositionText(14.5, 80.04), QStringLiteral("14:30, 80.0 \u00B0F"));

    w.HotMonth = MissingInt;
    DrawProfileChart(ip, w, 12, UnitSystem::IP);
    EXPECT_TRUE(ip.Lines().empty());
    EXPECT_TRUE(ip.Title().isEmpty());
}
