// Renders two charts to PNG files in the temporary folder for a look by eye:
// chart.png, a day profile as the main window shows it (two lines of 25
// points over the hours 0..24, copy pen mode), and chart_demo.png, both axes
// logarithmic with every marker kind and captions.
#include "chartpanel.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace aerolune;

namespace {

QString TempPng(const char* name) {
    return QDir::temp().filePath(QString::fromLatin1(name));
}

// Right and Bottom are counted too, as they belong to the plot area. Only exact matches count, so
// a pixel blended with another colour is left out.
int CountColour(const QImage& img, const TRect& r, TColor c) {
    int n = 0;
    for (int y = r.Top; y <= r.Bottom; ++y)
        for (int x = r.Left; x <= r.Right; ++x)
            if (FromQRgb(img.pixel(x, y)) == c) ++n;
    return n;
}

} // namespace

TEST(ChartDemo, DayProfileAtTheMainWindowSize) {
    TChartPanel p;
    p.setObjectName(QStringLiteral("ChartPanel1"));
    p.SetCaption(QStringLiteral("ChartPanel1"));
    p.SetWidth(303);
    p.SetHeight(217);
    p.SetXMin(1);
    p.SetXMax(24);
    p.SetYMin(-20);
    p.SetYMax(50);
    p.SetScaleXTicks(13);
    p.SetScaleYTicks(8);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));

    // The main window's cycle, on two smooth made-up curves.
    p.Canvas()->Pen.Mode = pmCopy;
    p.Clear();
    p.SetScaleYTicks(4);
    TChartLine* wet = p.AddLine(0xFF0000, mkNone, nullptr, 1, {});
    wet->SetPen(psSolid, 2);
    TChartLine* dry = p.AddLine(0x0000FF, mkNone, nullptr, 1, {});
    dry->SetPen(psSolid, 2);
    double lo = 1e9, hi = -1e9;
    for (int h = 0; h <= 24; ++h) {
        // One full wave in 24 hours, with its peak of 1 at hour 15 and its low of -1 at hour 3. So
        // d runs from 18 to 30 and w from 15 to 19, which leaves lo at 15 and hi at 30.
        const double phase = std::cos((h - 15) * M_PI / 12);
        const double d = 24 + 6 * phase, w = 17 + 2 * phase;
        wet->AddPoint(h, w);
        dry->AddPoint(h, d);
        lo = std::min(lo, w);
        hi = std::max(hi, d);
    }
    p.SetXRange(0, 24);
    // The limits passed are 15 - 5 = 10 and 30 + 5 = 35. The scale comes out as 10 to 35 in five
    // steps of 5, so six ticks replace the four set above.
    p.AutoScaleY(9, lo - 5, hi + 5, -1000);
    p.Redraw();
    EXPECT_EQ(p.YMin(), 10);
    EXPECT_EQ(p.YMax(), 35);
    EXPECT_EQ(p.ScaleYTicks(), 6);

    const TRect plot = p.PlotRect();
    // The drawing area is one pixel smaller than the panel, 302 by 216. Less the right margin of
    // 20 and the bottom margin of 40, that gives 282 and 176.
    EXPECT_EQ(plot, (TRect{40, 25, 282, 176}));
    EXPECT_GT(CountColour(p.Buffer(), plot, 0xFF0000), 200);
    EXPECT_GT(CountColour(p.Buffer(), plot, 0x0000FF), 200);
    // QImage's comparison also looks at the format, so the grabbed picture is brought to RGB32
    // first.
    const QImage shown = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, p.Buffer()); // the widget shows its back buffer
    EXPECT_TRUE(shown.save(TempPng("chart.png")));
}

TEST(ChartDemo, LogarithmicAxesWithEveryMarker) {
    TChartPanel p;
    p.SetWidth(420);
    p.SetHeight(320);
    p.SetGridColor(0xE0FFFF);
    p.SetTitle(QStringLiteral("Markers on log-log axes"));
    p.SetScaleXLabel(QStringLiteral("Flow"));
    p.SetScaleYLabel(QStringLiteral("Pressure drop"));
    p.SetBottomMargin(45);
    p.SetScaleType(stlnXlnY);
    p.SetXRange(1, 1000);
    p.SetYRange(0.1, 100);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));

    TBitmap bmp;
    bmp.SetSize(9, 9);
    // Draws both diagonals, a green X on the bitmap's background.
    for (int i = 0; i < 9; ++i) {
        bmp.Image.setPixel(i, i, qRgb(0, 128, 0));
        bmp.Image.setPixel(8 - i, i, qRgb(0, 128, 0));
    }
    // Corner offsets in pixels from the data point, not data values.
    const TPointVec diamond{{0, -6}, {6, 0}, {0, 6}, {-6, 0}};
    // The curves are factor times the square root of x, which are parallel straight lines on two
    // logarithmic axes. Values run from 0.1 * sqrt(2), about 0.14, to 4 * sqrt(300), about 69, so
    // every point lies inside the Y range of 0.1 to 100.
    const struct {
        TPointMarker marker;
        TColor colour;
        double factor;
    } lines[] = {{mkNone, 0x000080, 0.1},   {mkCircle, 0xFF0000, 0.2},
                 {mkSquare, 0x0000FF, 0.5}, {mkPolygon, 0x008000, 1.5},
                 {mkBitmap, 0x000000, 4},   {mkCrossHair, 0x808000, 12}};
    for (const auto& l : lines) {
        TChartLine* line = p.AddLine(l.colour, l.marker, l.marker == mkBitmap ? &bmp : nullptr, 9,
                                     l.marker == mkPolygon ? diamond : TPointVec{});
        // The cross hair line gets just its middle point, at x = 20.
        for (double x : {2.0, 20.0, 300.0})
            if (l.marker != mkCrossHair || x == 20.0) line->AddPoint(x, l.factor * std::sqrt(x));
    }
    p.Lines()[1]->Points[1]->SetCaption(pcCoordinates, QString(), true);
    p.Lines()[3]->Points[2]->SetCaption(pcText, QStringLiteral("design point"), false);
    p.Redraw();
    // The handler is called directly with a pixel inside the plot area, so the read-out is filled
    // in before the picture is taken.
    const TPoint at = p.DataToPixel(30, 3);
    p.MouseMove({}, at.X, at.Y);
    EXPECT_TRUE(p.ReadoutText().startsWith(QStringLiteral("[")));
    EXPECT_TRUE(p.grab().save(TempPng("chart_demo.png")));
}
