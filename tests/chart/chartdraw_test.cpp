// The chart model and what it paints on its back buffer.
#include "chartpanel.h"

#include <gtest/gtest.h>

using namespace aerolune;

namespace {

// Reads device pixels of the buffer. These match the chart's own coordinates at a scale factor of
// 1, which the fixed positions in the ChartDraw tests rely on.
TColor Px(const TChartPanel& p, int x, int y) {
    return FromQRgb(p.Buffer().pixel(x, y));
}

// x1 and y1 are excluded, so a call with y0 = 60 and y1 = 61 looks at a single row.
bool Inked(const TChartPanel& p, int x0, int y0, int x1, int y1, TColor background) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Px(p, x, y) != background) return true;
    return false;
}

// The box around every pixel that differs from background.
QRect InkBox(const TChartPanel& p, int x0, int y0, int x1, int y1, TColor background) {
    // Starts as a null rectangle, which adds nothing to a union; with no differing pixel it stays
    // empty, and the callers test for that first.
    QRect box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Px(p, x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(ChartModel, NewPanelDefaults) {
    TChartPanel p;
    EXPECT_EQ(p.XMin(), 1);
    EXPECT_EQ(p.XMax(), 10);
    EXPECT_EQ(p.YMin(), 1);
    EXPECT_EQ(p.YMax(), 10);
    EXPECT_EQ(p.ScaleXTicks(), 6);
    EXPECT_EQ(p.ScaleYTicks(), 6);
    EXPECT_EQ(p.AxisType(), xtQuad1);
    EXPECT_EQ(p.ScaleType(), stXY);
    EXPECT_EQ(p.ShowXYPosPlace(), ppBottomLeft);
    EXPECT_TRUE(p.ShowXYPos());
    EXPECT_EQ(p.TitleAlignment(), taCenter);
    EXPECT_EQ(p.LeftMargin(), 40);
    EXPECT_EQ(p.RightMargin(), 20);
    EXPECT_EQ(p.TopMargin(), 25);
    EXPECT_EQ(p.BottomMargin(), 40);
    EXPECT_EQ(p.GridColor(), clWhite);
    EXPECT_EQ(p.Width(), 250);
    EXPECT_EQ(p.Height(), 200);
    // The drawing area is one pixel less than the panel each way; the bevel test below looks at
    // the column and the row left over.
    EXPECT_EQ(p.DrawWidth(), 249);
    EXPECT_EQ(p.DrawHeight(), 199);
    EXPECT_EQ(p.Canvas()->Pen.Mode, pmNotXor);
    EXPECT_EQ(p.Canvas()->CopyMode, cmSrcInvert);
    const TFont courier{QStringLiteral("courier new"), 8, clBlack};
    EXPECT_EQ(p.ScaleXFont(), courier);
    EXPECT_EQ(p.FontLabels(), courier);
    EXPECT_EQ(p.FontXYPos(), courier);
    p.Redraw();
    // 249 less the right margin of 20 is 229, and 199 less the bottom margin of 40 is 159.
    EXPECT_EQ(p.PlotRect(), (TRect{40, 25, 229, 159}));
    // Pixels per data unit: 229 - 40 = 189 pixels over the range 1 to 10 give 21, and 159 - 25 =
    // 134 pixels give 134 / 9. The long double literals keep the comparison exact.
    EXPECT_EQ(p.XScale(), 21.0L);
    EXPECT_EQ(p.YScale(), 134.0L / 9);
}

// Qt holds back the resize event of a widget that has not been shown, so Redraw has to go by the
// widget's current size and not wait for that event.
TEST(ChartModel, HiddenPanelDrawsAtTheGeometryItWasGiven) {
    QWidget form;
    auto* p = new TChartPanel(&form);
    p->setGeometry(8, 256, 303, 217);
    p->Redraw();
    EXPECT_EQ(p->PlotRect(), (TRect{40, 25, 282, 176}));
    EXPECT_EQ(p->Buffer().size(), QSize(303, 217));
}

TEST(ChartModel, BevelShowsOnTheEdgesTheChartLeavesFree) {
    TChartPanel p;
    EXPECT_EQ(p.BevelOuter(), bvLowered);
    EXPECT_EQ(p.BevelInner(), bvNone);
    p.SetColor(0xE0E0E0);
    p.SetBevelOuter(bvRaised);
    p.Paint();
    // Columns 0 to 248 belong to the chart, so 249 is the first one free for the bevel. A raised
    // edge is dark on the right and at the bottom, a lowered one is light there.
    EXPECT_EQ(Px(p, 249, 100), clBtnShadow); // right edge, past the drawing area
    EXPECT_EQ(Px(p, 100, 199), clBtnShadow);
    EXPECT_EQ(Px(p, 248, 100), 0xE0E0E0u);
    p.SetBevelOuter(bvLowered);
    p.Paint();
    EXPECT_EQ(Px(p, 249, 100), clBtnHighlight);
}

TEST(ChartModel, LineColoursAreEncodedWithTheGridColourInForce) {
    TChartPanel p;
    TChartLine* white = p.AddLine(clBlue, mkNone, nullptr, 1, {});
    EXPECT_EQ(white->Color, clBlue);
    p.SetGridColor(0x00FF00);
    TChartLine* green = p.AddLine(clBlue, mkNone, nullptr, 1, {});
    // Not-xor drawing gives not (pen xor background). With pen = colour xor grid xor white, the
    // grid colour cancels out over the grid background and the wanted colour appears. For a white
    // grid the two white terms cancel, so the first line keeps clBlue as it is.
    EXPECT_EQ(green->Color, (clBlue ^ 0x00FF00u ^ 0xFFFFFFu));
    EXPECT_EQ(green->MarkerPenColor, green->Color);
    // The encoding happens once, when the line is added, so a grid colour has to be set before the
    // lines that are to show their true colours over it.
    EXPECT_EQ(white->Color, clBlue); // not re-encoded
}

TEST(ChartModel, SetPenReachesEveryPointAndNewPointsTakeTheMarkerPen) {
    TChartPanel p;
    TChartLine* line = p.AddLine(clRed, mkCircle, nullptr, 5, {});
    for (int i = 0; i < 3; ++i)
        line->AddPoint(i, i);
    // SetPen changes the line and the points it already has, but not the marker pen that later
    // points start with. That is why the point added afterwards is solid and 2 wide again.
    line->SetPen(psDash, 3);
    EXPECT_EQ(line->PenStyle, psDash);
    EXPECT_EQ(line->PenWidth, 3);
    for (const auto& pt : line->Points) {
        EXPECT_EQ(pt->PenStyle, psDash);
        EXPECT_EQ(pt->PenWidth, 3);
    }
    TChartPoint* later = line->AddPoint(4, 4);
    EXPECT_EQ(later->PenStyle, psSolid);
    EXPECT_EQ(later->PenWidth, 2);
    EXPECT_EQ(later->PenColor, clRed);
    EXPECT_EQ(later->BrushColor, clRed);
    EXPECT_EQ(later->Size, 5);
    EXPECT_TRUE(later->Pickable);
    EXPECT_EQ(later->Caption, pcNone);
}

TEST(ChartModel, SetMarkerStyleEncodesAndRecoloursExistingPoints) {
    TChartPanel p;
    p.SetGridColor(0x00FF00);
    TChartLine* line = p.AddLine(clRed, mkSquare, nullptr, 5, {});
    TChartPoint* pt = line->AddPoint(1, 1);
    line->SetMarkerStyle(clBlue, clBlack, psDot, 1);
    // Marker colours are encoded for the grid colour in the same way as line colours, so the
    // stored values differ from clBlue and clBlack.
    const TColor pen = EncodeColor(clBlue, 0x00FF00), brush = EncodeColor(clBlack, 0x00FF00);
    EXPECT_EQ(line->MarkerPenColor, pen);
    EXPECT_EQ(pt->PenColor, pen);
    EXPECT_EQ(pt->BrushColor, brush);
    EXPECT_EQ(pt->HiBrushColor, brush);
    EXPECT_EQ(pt->PenStyle, psDot);
    // Unlike SetPen, SetMarkerStyle also sets what later points start with.
    EXPECT_EQ(line->AddPoint(2, 2)->PenColor, pen);
}

TEST(ChartModel, BitmapLineTakesItsMarkerSizeFromTheBitmap) {
    TChartPanel p;
    TBitmap bmp;
    bmp.SetSize(10, 11);
    TChartLine* line = p.AddLine(clRed, mkBitmap, &bmp, 3, {});
    // The size is the mean of width and height, (10 + 11) / 2, and the 3 passed to AddLine is not
    // used.
    EXPECT_EQ(line->MarkerSize, 10); // 10.5 rounds to the even 10
    ASSERT_NE(line->Bitmap, nullptr);
    EXPECT_EQ(line->Bitmap->Width(), 10);
    TChartPoint* pt = line->AddPoint(1, 1);
    EXPECT_EQ(pt->Size, 10);
    // The point refers to the line's own bitmap and has no copy, so it depends on the line for it.
    EXPECT_EQ(pt->Bitmap, line->Bitmap.get());
    EXPECT_EQ(BitmapCopy(nullptr, clWhite), nullptr);
}

TEST(ChartModel, ClearForgetsLinesAndPicks) {
    TChartPanel p;
    // Clearing a panel that has no lines is allowed.
    p.Clear();
    EXPECT_TRUE(p.Lines().empty());
    TChartLine* line = p.AddLine(clRed, mkCircle, nullptr, 6, {});
    line->AddPoint(5, 5);
    p.Redraw();
    const TPoint at = p.DataToPixel(5, 5);
    // The press sets the picked point, its line, the highlight and the drag state. These point
    // into the lines, so Clear must reset them along with the lines or they would refer to deleted
    // objects.
    p.MouseDown(Qt::LeftButton, {}, at.X, at.Y);
    ASSERT_TRUE(p.Dragging());
    p.Clear();
    EXPECT_TRUE(p.Lines().empty());
    EXPECT_EQ(p.Picked(), nullptr);
    EXPECT_EQ(p.PickedLine(), nullptr);
    EXPECT_EQ(p.Highlighted(), nullptr);
    EXPECT_FALSE(p.Dragging());
}

TEST(ChartDraw, HourAxisGridAndNumbers) {
    TChartPanel p;
    p.SetXRange(0, 24);
    // Thirteen ticks make twelve steps of two hours over 189 pixels. Hour 4 falls at 40 + 31.5 =
    // 71.5 and goes to 72, hour 12 at 134.5 goes to 134, and hour 24 lands on 229.
    p.SetScaleXTicks(13);
    p.Redraw();
    // Grid lines every 15.75 pixels, rounded half to even, between the
    // horizontal grid lines of the default Y scale.
    for (int x : {72, 134, 229})
        EXPECT_EQ(Px(p, x, 60), GridLineColor) << x;
    // The neighbouring columns are white, which fixes both the rounding and the line width of one
    // pixel.
    EXPECT_EQ(Px(p, 73, 60), clWhite);
    EXPECT_EQ(Px(p, 133, 60), clWhite);
    // The number 12 centred under its grid line, the row below the axis
    // otherwise free between numbers.
    const int h = p.Canvas()->TextHeight(QStringLiteral("X"));
    const int textY = p.PlotRect().Bottom + h / 2;
    // The window is 15 pixels wide around column 134; the numbers 10 and 14 are centred near 119
    // and 150, outside it.
    const QRect ink = InkBox(p, 127, textY, 142, textY + h, clWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 134, 2);
}

TEST(ChartDraw, TemperatureAxisGridAndNumbers) {
    TChartPanel p;
    p.SetYRange(5, 40);
    // Eight ticks from 5 to 40 make steps of 5, each 134 / 7 = 19.14 pixels high. The line of 10
    // is therefore at 159 - 19.14, rounded to 140.
    p.SetScaleYTicks(8);
    p.Redraw();
    EXPECT_EQ(Px(p, 100, 140), GridLineColor); // the line of 10
    EXPECT_EQ(Px(p, 100, 141), clWhite);
    EXPECT_NE(Px(p, 100, 159), clWhite); // 5 on the bottom edge, under the axis
    // "40" ends 5 pixels left of the plot area, level with the top edge.
    const int w = p.Canvas()->TextWidth(QStringLiteral("40"));
    // Half a text height, because the number is centred on the top edge at row 25 and so reaches
    // as far above it as below.
    const int h = p.Canvas()->TextHeight(QStringLiteral("X")) / 2;
    const QRect ink = InkBox(p, 0, 25 - h, 40, 25 + h, clWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 35 - w);
    // QRect::right() is the last inked column itself, so it has to be less than 40 - 5 = 35.
    EXPECT_LT(ink.right(), 35);
}

TEST(ChartDraw, LogarithmicAxisPutsDecadesOnTheGrid) {
    TChartPanel p;
    p.SetScaleType(stlnXY);
    p.SetXRange(1, 1000);
    p.Redraw();
    // Three decades share 189 pixels, 63 each, so 10 lies at 40 + 63 and 100 at 40 + 126.
    EXPECT_EQ(Px(p, 40 + 63, 60), GridLineColor);
    EXPECT_EQ(Px(p, 40 + 126, 60), GridLineColor);
}

TEST(ChartDraw, EmptyRangeSuppressesItsScaleAndCaption) {
    TChartPanel p;
    p.SetScaleXLabel(QStringLiteral("Hour"));
    // A maximum below the minimum counts as an empty range; the panel leaves out that axis's grid,
    // numbers and caption instead of scaling with it.
    p.SetXRange(5, 1);
    p.Redraw();
    const TRect r = p.PlotRect();
    EXPECT_FALSE(Inked(p, r.Left + 1, 60, r.Right, 61, clWhite)); // no vertical grid lines
    EXPECT_FALSE(Inked(p, r.Left + 1, r.Bottom + 1, p.DrawWidth(), p.DrawHeight(), clWhite));
    p.SetXRange(1, 5);
    p.Redraw();
    // The same area is inked once the range is valid, which shows that the checks above looked in
    // the right place.
    EXPECT_TRUE(Inked(p, r.Left + 1, r.Bottom + 1, p.DrawWidth(), p.DrawHeight(), clWhite));
}

TEST(ChartDraw, RightAxisCaptionReadsUpwardsAtTheRightEdge) {
    TChartPanel p;
    p.SetAxisType(xtQuad2);
    p.SetScaleYLabel(QStringLiteral("Temperature"));
    p.Redraw();
    const int th = p.Canvas()->TextHeight(QStringLiteral("X"));
    // A strip at the right edge, one text height plus 2 pixels wide, just enough for a caption
    // turned on its side.
    const QRect ink = InkBox(p, p.DrawWidth() - 2 - th, 0, p.DrawWidth(), p.DrawHeight(), clWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 3 * ink.width()); // turned on its side
    EXPECT_NEAR(ink.center().y(), p.DrawHeight() / 2, 8);
    EXPECT_FALSE(Inked(p, 1, 40, 30, 160, clWhite)); // nothing on the left
}

// Not-xor drawing undoes itself: with result = not (pen xor picture), a second pass gives the
// first picture back. Dragging a point relies on this to erase it without a full repaint.
TEST(ChartDraw, DrawingALineTwiceRestoresThePicture) {
    TChartPanel p;
    p.SetGridColor(0xD0F0E0);
    p.SetXRange(0, 10);
    p.SetYRange(0, 10);
    TBitmap bmp;
    bmp.SetSize(7, 7);
    bmp.Image.fill(QColor(200, 30, 30));
    const TPointVec triangle{{0, -5}, {5, 4}, {-5, 4}};
    // Covers each marker kind and both a thin and a thick pen, since a pixel painted twice within
    // one Draw would cancel itself and one missed by the second pass would stay behind.
    const struct {
        TPointMarker marker;
        int width;
    } kinds[] = {{mkNone, 1},    {mkNone, 2},   {mkCircle, 1},   {mkSquare, 2},
                 {mkPolygon, 1}, {mkBitmap, 1}, {mkCrossHair, 1}};
    for (const auto& k : kinds) {
        TChartLine* line =
            p.AddLine(0x3080C0, k.marker, k.marker == mkBitmap ? &bmp : nullptr, 9, triangle);
        line->SetPen(psSolid, k.width);
        for (double x : {0.0, 1.0, 2.5, 4.0, 6.0, 10.0})
            line->AddPoint(x, 2 + x * x / 14);
        // The caption is part of what Draw paints, so it has to restore the picture too.
        line->Points[2]->SetCaption(pcCoordinates, QString(), true);
    }
    p.Redraw();
    // An independent copy, so that later drawing on the buffer cannot change it.
    const QImage before = p.Buffer().copy();
    for (const auto& line : p.Lines()) {
        // Redraw has already painted the line once. This call therefore erases it, and the next
        // one puts it back.
        line->Draw();
        EXPECT_NE(p.Buffer(), before) << "marker " << int(line->Marker);
        line->Draw();
        EXPECT_EQ(p.Buffer(), before) << "marker " << int(line->Marker);
    }
}

TEST(ChartDraw, MarkerShowsItsColourOverANonWhiteGrid) {
    TChartPanel p;
    p.SetGridColor(0xC0E0FF);
    p.SetXRange(0, 10);
    p.SetYRange(0, 10);
    TChartLine* line = p.AddLine(clBlue, mkSquare, nullptr, 9, {});
    line->AddPoint(5, 5);
    TChartLine* bitmapLine = nullptr;
    TBitmap bmp;
    bmp.SetSize(5, 5); // white, the brush colour: shows white
    bmp.Image.setPixel(2, 2, qRgb(255, 0, 0));
    bitmapLine = p.AddLine(clBlack, mkBitmap, &bmp, 1, {});
    bitmapLine->AddPoint(2, 2);
    p.Redraw();
    // Square size 9 gives a half width of 4.5, rounded to the even 4: the outline is 4 pixels from
    // the centre, and 6 pixels away is past it.
    const TPoint at = p.DataToPixel(5, 5);
    EXPECT_EQ(Px(p, at.X, at.Y), clBlue);         // fill
    EXPECT_EQ(Px(p, at.X - 4, at.Y - 4), clBlue); // outline (R = 4.5 to even)
    EXPECT_EQ(Px(p, at.X - 6, at.Y), 0xC0E0FFu);  // grid colour around it
    // The 5 by 5 bitmap is centred on its point, so its red middle pixel (2, 2) lands exactly
    // there, with a white one to its left.
    const TPoint b = p.DataToPixel(2, 2);
    EXPECT_EQ(Px(p, b.X, b.Y), clRed);
    EXPECT_EQ(Px(p, b.X - 1, b.Y), clWhite);
}

TEST(ChartDraw, SegmentsNeedOneEndInThePlotArea) {
    TChartPanel p;
    p.SetXRange(0, 10);
    p.SetYRange(0, 10);
    TChartLine* across = p.AddLine(clRed, mkNone, nullptr, 1, {});
    // Both ends lie outside the range, so the segment is left out although it would cross the
    // whole plot area.
    across->AddPoint(-5, 5);
    across->AddPoint(15, 5);
    p.Redraw();
    // Column 100 and the row of 5 are both off the grid lines, so a white pixel means that no line
    // was drawn.
    EXPECT_EQ(Px(p, 100, p.DataToPixel(5, 5).Y), clWhite);

    TChartLine* out = p.AddLine(clRed, mkNone, nullptr, 1, {});
    out->AddPoint(5, 5);
    out->AddPoint(15, 5);
    p.Redraw();
    const int y = p.DataToPixel(5, 5).Y;
    // X = 5 is at about column 134 and X = 15 far to the right of the plot, so column 160 is on
    // the segment. It also avoids the grid lines near 153 and 191, where not-xor drawing would
    // change the red.
    EXPECT_EQ(Px(p, 160, y), clRed);
    EXPECT_EQ(Px(p, p.PlotRect().Right + 5, y), clRed); // not clipped at the edge
}

TEST(ChartDraw, PointsOutsideTheDataRangeHaveNoMarker) {
    TChartPanel p;
    p.SetXRange(0, 10);
    p.SetYRange(0, 10);
    TChartLine* line = p.AddLine(clRed, mkSquare, nullptr, 9, {});
    // At 10.5 the point falls near column 238, still inside the drawing area of 249. The marker is
    // absent because of the data range, not because it is off the panel.
    TChartPoint* pt = line->AddPoint(10.5, 5);
    p.Redraw();
    const QImage before = p.Buffer().copy();
    EXPECT_FALSE(pt->Draw());
    EXPECT_EQ(p.Buffer(), before);
}

TEST(ChartDraw, CopyPenModePaintsOverGridLines) {
    TChartPanel p;
    p.Canvas()->Pen.Mode = pmCopy;
    p.SetXRange(0, 24);
    p.SetScaleXTicks(13);
    TChartLine* line = p.AddLine(clBlue, mkNone, nullptr, 1, {});
    line->SetPen(psSolid, 2);
    line->AddPoint(0, 5);
    line->AddPoint(24, 5);
    p.Redraw();
    const int y = p.DataToPixel(0, 5).Y;
    // Column 72 is the grid line of hour 4. Not-xor drawing would mix the two colours here, and a
    // second Draw would bring the grid line back.
    EXPECT_EQ(Px(p, 72, y), clBlue); // over a grid line, in copy mode
    line->Draw();
    EXPECT_EQ(Px(p, 72, y), clBlue); // and drawing again does not erase it
}

TEST(ChartDraw, PositionTextUsesTheGivenOrTheMagnitudeFormats) {
    TChartPanel p;
    p.SetXRange(0, 24);
    p.SetYRange(-20, 50);
    p.Redraw();
    const TPoint at = p.DataToPixel(12, 10);
    // The pixel stands for a value near 12, not exactly 12: column 134 reads back as 94 / 189 * 24
    // = 11.94. The format without decimals rounds that to 12.
    p.MouseMove({}, at.X, at.Y);
    EXPECT_EQ(p.PositionText(QStringLiteral("%0.0f"), QStringLiteral("%0.0f")),
              QStringLiteral("12, 10"));
    // With empty formats the panel chooses its own by the size of the value, and here that gives
    // decimals.
    EXPECT_TRUE(p.PositionText({}, {}).contains(QStringLiteral(".")));
    p.MouseMove({}, 2, 2); // outside the data range
    EXPECT_EQ(p.PositionText({}, {}), QString());
    // Outside the data range the read-out keeps its brackets around an empty text.
    EXPECT_EQ(p.ReadoutText(), QStringLiteral("[]"));
}

// On a high-density screen (ctest runs this under QT_SCALE_FACTOR=2 as
// ChartHiDpi.AtTwiceTheResolution) the back buffer has the screen's
// resolution: text and lines are drawn with the device pixels, not a 1x
// picture blown up, and xor drawing still restores every device pixel.
TEST(ChartHiDpi, BufferAtTheScreensResolution) {
    // Shows that the buffer follows the device pixel ratio, while sizes, margins and data points
    // stay in logical pixels: 320 by 200 becomes a buffer of 640 by 400.
    TChartPanel p;
    p.resize(320, 200);
    if (p.devicePixelRatioF() < 2) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    p.SetScaleXLabel(QStringLiteral("Hour 0 8 B"));
    p.SetXRange(0, 24);
    p.SetYRange(-10, 30);
    TChartLine* line = p.AddLine(0x3080C0, mkCircle, nullptr, 7, TPointVec());
    for (double x : {0.0, 6.0, 12.0, 18.0, 24.0})
        line->AddPoint(x, x);
    line->Points[2]->SetCaption(pcCoordinates, QString(), true);
    p.Redraw();
    const QImage& b = p.Buffer();
    EXPECT_EQ(b.size(), QSize(640, 400));
    EXPECT_EQ(b.devicePixelRatio(), 2);
    // A 1x picture doubled has every aligned 2x2 block in one colour.
    int detailed = 0;
    for (int y = 0; y + 1 < b.height(); y += 2)
        for (int x = 0; x + 1 < b.width(); x += 2) {
            const QRgb c = b.pixel(x, y);
            // Adds 1 for a block in which at least one pixel differs from the top left one,
            // however many differ.
            detailed += b.pixel(x + 1, y) != c || b.pixel(x, y + 1) != c || b.pixel(x + 1, y + 1) != c;
        }
    // Finely drawn text and curves give many such blocks; a doubled picture would give none.
    EXPECT_GT(detailed, 200);
    const QImage before = b.copy();
    line->Draw();
    EXPECT_NE(p.Buffer(), before);
    line->Draw();
    EXPECT_EQ(p.Buffer(), before);
}
