// Picking, dragging and the read-out, driven by synthetic mouse events.
#include "chartpanel.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace aerolune;

namespace {

// The tests send events through Qt, so the panel's event handling is covered along with its mouse
// methods. The default panel of 250 by 200 has 18.9 pixels per X unit and 13.4 per Y unit.
class ChartMouse : public ::testing::Test {
  protected:
    void SetUp() override {
        p.SetXRange(0, 10);
        p.SetYRange(0, 10);
        // The read-out is painted into the back buffer on a move. It is switched off so that
        // comparing pictures shows just what picking and dragging changed.
        p.SetShowXYPos(false);
        line = p.AddLine(clRed, mkCircle, nullptr, 6, {});
        line->AddPoint(2, 2);
        line->AddPoint(5, 5);
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        p.Redraw();
        // Start every test from the same mouse position: a move to where the
        // mouse already is would not be delivered.
        Move(QPoint(1, 1));
    }
    // QTest wants widget pixels, so data positions go through the panel's current scale.
    QPoint At(double x, double y) const {
        const TPoint t = p.DataToPixel(x, y);
        return QPoint(t.X, t.Y);
    }
    void Press(QPoint at) { QTest::mousePress(&p, Qt::LeftButton, {}, at); }
    void Move(QPoint at) { QTest::mouseMove(&p, at); }
    void Release(QPoint at) { QTest::mouseRelease(&p, Qt::LeftButton, {}, at); }
    // The picture a full repaint of the current model gives.
    QImage Repainted() {
        // Paints over the buffer, so a test must take its own copy of the dragged picture before
        // calling this.
        p.Redraw();
        return p.Buffer().copy();
    }

    TChartPanel p;
    TChartLine* line = nullptr;
};

} // namespace

TEST_F(ChartMouse, PicksWithinThreePixelsButNotFour) {
    const QPoint c = At(5, 5);
    // The reach is a square, not a circle: (3, 3) hits although it is 4.2 pixels away, while 4
    // along either axis misses.
    const struct {
        int dx, dy;
        bool hit;
    } cases[] = {{0, 0, true},  {3, 3, true},   {-3, -3, true}, {3, -3, true},
                 {4, 0, false}, {0, -4, false}, {-4, 3, false}};
    for (const auto& k : cases) {
        EXPECT_EQ(p.PointAt(c.x() + k.dx, c.y() + k.dy), k.hit) << k.dx << "," << k.dy;
        // PointAt also sets Picked, and a miss clears it to null rather than leaving the last hit.
        EXPECT_EQ(p.Picked(), k.hit ? line->Points[1].get() : nullptr);
    }
    Press(c + QPoint(4, 0));
    EXPECT_FALSE(p.Dragging());
    Release(c + QPoint(4, 0));
    // A press within reach both starts the drag and highlights the point.
    Press(c + QPoint(3, 3));
    EXPECT_TRUE(p.Dragging());
    EXPECT_EQ(p.Highlighted(), line->Points[1].get());
}

TEST_F(ChartMouse, TheFirstOfTwoNearPointsWins) {
    TChartLine* later = p.AddLine(clBlue, mkSquare, nullptr, 6, {});
    TChartPoint* near = later->AddPoint(5.1, 5); // two pixels to the right
    TChartPoint* sameLine = line->AddPoint(5.1, 5.1);
    p.Redraw();
    ASSERT_NE(p.DataToPixel(near->X, near->Y), p.DataToPixel(5, 5));
    // The press is exactly on the later line's point, yet the first line's point two pixels away
    // is picked. Lines and their points are tried in order, and the first within reach wins over a
    // nearer one.
    Press(At(5.1, 5));
    EXPECT_EQ(p.Picked(), line->Points[1].get());
    EXPECT_EQ(p.PickedLine(), line);
    EXPECT_NE(p.Picked(), sameLine);
}

TEST_F(ChartMouse, DragMovesThePointAndErasesItAtTheOldPlace) {
    const QPoint from = At(5, 5), to = At(7, 3);
    Press(from);
    Move(to);
    // The point takes the data value of the mouse pixel, which is close to but not exactly (7, 3),
    // so the expected value is converted back in the same way.
    const TDoublePoint expected = p.PixelToData(to.x(), to.y());
    EXPECT_DOUBLE_EQ(line->Points[1]->X, expected.X);
    EXPECT_DOUBLE_EQ(line->Points[1]->Y, expected.Y);
    // Nothing is left behind at the old place, and the grid keeps its pen.
    const QImage dragged = p.Buffer().copy();
    // The drag changes the buffer by drawing over it; equality with a full repaint shows that
    // nothing was left over or rubbed out.
    EXPECT_EQ(dragged, Repainted());
    Release(to);
    EXPECT_FALSE(p.Dragging());
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ChartMouse, RefusedStepEndsTheDragAndANewPressStartsAnother) {
    int asked = 0;
    // The handler is asked before the point moves, with allow already true, so a handler that
    // leaves it alone agrees. Setting it to false drops this step and ends the drag as well.
    p.OnAllowPointMove = [&](TChartPanel* sender, TShiftState, int x, int y, bool& allow) {
        EXPECT_EQ(sender, &p);
        EXPECT_EQ(QPoint(x, y), At(7, 7));
        EXPECT_TRUE(allow);
        ++asked;
        allow = false;
    };
    Press(At(5, 5));
    const QImage before = p.Buffer().copy();
    Move(At(7, 7));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(p.Dragging());
    EXPECT_EQ(line->Points[1]->X, 5);
    EXPECT_EQ(p.Buffer(), before);
    Move(At(8, 8)); // no longer dragging: not asked again
    EXPECT_EQ(asked, 1);
    Release(At(8, 8));

    // Without a handler each step is allowed.
    p.OnAllowPointMove = nullptr;
    Press(At(5, 5));
    EXPECT_TRUE(p.Dragging());
    Move(At(7, 7));
    EXPECT_NEAR(line->Points[1]->X, 7, 0.1);
}

TEST_F(ChartMouse, MovesOutsideThePlotAreaAreIgnoredWhileDragging) {
    int moves = 0;
    p.OnMouseMove = [&](TChartPanel*, TShiftState, int, int) { ++moves; };
    Press(At(5, 5));
    // Column 5 is left of the plot area, which starts at 40. The move is dropped whole, with no
    // event and no change to the point, but the drag goes on and the next move inside is taken.
    Move(QPoint(5, 5)); // in the left margin
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(line->Points[1]->X, 5);
    EXPECT_TRUE(p.Dragging());
    Move(At(6, 4));
    EXPECT_EQ(moves, 1);
    // One pixel is 10 / 189 = 0.053 units across and 10 / 134 = 0.075 down, so 0.1 allows for
    // rounding to pixels.
    EXPECT_NEAR(line->Points[1]->X, 6, 0.1);
    EXPECT_NEAR(line->Points[1]->Y, 4, 0.1);
}

TEST_F(ChartMouse, HandCursorOverAPickablePointOnly) {
    Move(At(5, 5) + QPoint(2, 0));
    EXPECT_EQ(p.cursor().shape(), Qt::PointingHandCursor);
    Move(At(8, 8));
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
    Move(At(2, 2));
    Press(At(2, 2));
    // The release sets the arrow although the mouse is still over the point.
    Release(At(2, 2));
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor); // until the next move
}

TEST_F(ChartMouse, LinesWithoutMarkersOnlyFollowTheMouse) {
    p.Clear();
    // A line with mkNone cannot be picked: there is no hand cursor and no drag, even exactly on
    // one of its points.
    TChartLine* plain = p.AddLine(clBlue, mkNone, nullptr, 1, {});
    plain->AddPoint(5, 5);
    plain->AddPoint(6, 6);
    p.SetShowXYPos(true);
    p.SetShowXPosFmt(QStringLiteral("%0.0f"));
    p.SetShowYPosFmt(QStringLiteral("%0.0f"));
    p.Redraw();
    Move(At(5, 5));
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
    // The formats without decimals hide that the pixel reads back as about 4.97 rather than 5.
    EXPECT_EQ(p.ReadoutText(), QStringLiteral("[5, 5]"));
    Press(At(5, 5));
    EXPECT_FALSE(p.Dragging());
    Move(QPoint(3, 3));
    EXPECT_EQ(p.ReadoutText(), QStringLiteral("[]"));
}

TEST_F(ChartMouse, ReadoutIsPaintedInItsCornerAndOnlyWhenShown) {
    const QImage before = p.Buffer().copy();
    // With the read-out off, a move over free space leaves the buffer untouched.
    Move(At(3, 3));
    EXPECT_TRUE(p.ReadoutText().isEmpty());
    EXPECT_EQ(p.Buffer(), before);

    p.SetShowXYPos(true);
    Move(At(3, 4)); // a move to the same place would not be delivered
    EXPECT_TRUE(p.ReadoutText().startsWith(QStringLiteral("[3")));
    const int h = p.Canvas()->TextHeight(p.ReadoutText());
    const QImage shown = p.Buffer().copy();
    // The default place is bottom left, so the strip one text height high, 2 pixels above the
    // bottom of the drawing area, must change, while the top right corner must not.
    EXPECT_NE(shown.copy(0, p.DrawHeight() - 2 - h, 100, h),
              before.copy(0, p.DrawHeight() - 2 - h, 100, h));
    EXPECT_EQ(shown.copy(150, 0, 99, 20), before.copy(150, 0, 99, 20));
    p.Redraw(); // a full repaint clears it until the mouse moves again
    EXPECT_TRUE(p.ReadoutText().isEmpty());
}

// A right click starts no drag but still reaches the handlers, with positions in widget pixels.
// The 2 in the expected texts is Qt::RightButton.
TEST_F(ChartMouse, InheritedMouseEventsFire) {
    std::vector<QString> seen;
    p.OnMouseDown = [&](TChartPanel*, Qt::MouseButton b, TShiftState, int x, int y) {
        seen.push_back(QStringLiteral("down %1 %2 %3").arg(int(b)).arg(x).arg(y));
    };
    p.OnMouseUp = [&](TChartPanel*, Qt::MouseButton b, TShiftState, int, int) {
        seen.push_back(QStringLiteral("up %1").arg(int(b)));
    };
    QTest::mousePress(&p, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(&p, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(seen,
              (std::vector<QString>{QStringLiteral("down 2 100 100"), QStringLiteral("up 2")}));
    // MouseX holds the last position in data units, not pixels.
    EXPECT_NEAR(p.MouseX(), p.PixelToData(100, 100).X, 1e-12);
}
