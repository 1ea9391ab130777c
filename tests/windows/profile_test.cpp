#include "chartpanel.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QImage>

namespace {

// The y values of both chart lines: wet bulb first, then dry bulb.
std::vector<std::vector<double>> LineValues(const TMainWindow& f) {
    std::vector<std::vector<double>> out;
    for (const auto& line : f.profileChart->Lines()) {
        out.emplace_back();
        for (const auto& p : line->Points)
            out.back().push_back(p->Y);
    }
    return out;
}

// A station whose July and January differ and whose hottest month is July.
std::string ProfileRow(int hot, int cold) {
    auto cols = std::vector<std::string>();
    SplitRow(testfx::Row(1, "P", "Profile", "99"), ',', cols);
    cols[8] = "101.325";
    cols[12] = std::to_string(cold);
    cols[13] = std::to_string(hot);
    for (int m = 0; m < 12; ++m) {
        cols[static_cast<std::size_t>(66 + 2 * m)] = std::to_string(10 + m); // design dry bulb
        cols[static_cast<std::size_t>(66 + 2 * m + 1)] =
            std::to_string(5 + m);                     // coincident wet bulb
        cols[static_cast<std::size_t>(114 + m)] = "8"; // daily range
    }
    std::string row;
    for (std::size_t i = 0; i < cols.size(); ++i)
        row += (i ? "," : "") + cols[i];
    return row;
}

} // namespace

TEST_F(MainWindowTest, ProfileOfHotAndColdMonthEqualsTheMonthItself) {
    dir.WriteRegion(1, {ProfileRow(7, 1)});
    form = std::make_unique<TMainWindow>();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(form->profileMonthCombo->currentIndex(), 12);
    const auto hot = LineValues(*form);
    ASSERT_EQ(hot.size(), 2u);
    ASSERT_EQ(hot[0].size(), 25u);
    ASSERT_EQ(hot[1].size(), 25u);
    EXPECT_DOUBLE_EQ(hot[1][14], 16.0); // July's design dry bulb at the warmest hour
    EXPECT_DOUBLE_EQ(hot[1][4], 8.0);   // one daily range below
    EXPECT_DOUBLE_EQ(hot[0][24], hot[0][0]);
    EXPECT_DOUBLE_EQ(hot[1][24], hot[1][0]);
    for (std::size_t h = 0; h < 25; ++h)
        EXPECT_LE(hot[0][h], hot[1][h]);
    EXPECT_DOUBLE_EQ(form->profileChart->XMin(), 0);
    EXPECT_DOUBLE_EQ(form->profileChart->XMax(), 24);
    EXPECT_LE(form->profileChart->YMin(), hot[0][4] - 5);
    EXPECT_GE(form->profileChart->YMax(), 16.0 + 5);

    form->profileMonthCombo->setCurrentIndex(6); // "July"
    EXPECT_EQ(LineValues(*form), hot);
    form->profileMonthCombo->setCurrentIndex(13); // "Cold Month" is January
    const auto cold = LineValues(*form);
    form->profileMonthCombo->setCurrentIndex(0);
    EXPECT_EQ(LineValues(*form), cold);
    EXPECT_DOUBLE_EQ(cold[1][14], 10.0);
}

TEST_F(MainWindowTest, MonthlessHotMonthGivesAnEmptyChart) {
    dir.WriteRegion(1, {ProfileRow(-99, 1)});
    form = std::make_unique<TMainWindow>();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(form->profileChart->Lines().empty());
}

TEST_F(MainWindowTest, ChoosingAMonthRedrawsOnlyTheChart) {
    form = std::make_unique<TMainWindow>();
    form->latitudeEdit->setText(QStringLiteral("typed"));
    const QStringList page = form->reportLines;
    std::filesystem::remove(dir.root / "Report" / "template.htm"); // a refresh would fail
    form->profileMonthCombo->setCurrentIndex(3);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(Text("latitudeEdit"), QStringLiteral("typed"));
    EXPECT_EQ(form->reportLines, page);
}

TEST_F(MainWindowTest, ChartIsDrawnAtTheFirstFrameAndCatchesUpWithChangesMadeWhileHidden) {
    dir.WriteRegion(1, {ProfileRow(7, 1)});
    form = std::make_unique<TMainWindow>();
    auto shown = [this] {
        return form->profileChart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage hot = shown();
    EXPECT_EQ(hot, form->profileChart->Buffer());
    EXPECT_GT(hot.size().width(), 300);
    // Drawn, not just the panel's colour: the title, scales and lines are there.
    int other = 0;
    for (int y = 0; y < hot.height(); ++y)
        for (int x = 0; x < hot.width(); ++x)
            other += hot.pixel(x, y) != hot.pixel(hot.width() / 2, 2);
    EXPECT_GT(other, 1000);

    form->hide();
    form->profileMonthCombo->setCurrentIndex(13); // "Cold Month"
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage cold = shown();
    EXPECT_NE(cold, hot);
    EXPECT_EQ(cold, form->profileChart->Buffer());
}
