/*
 * Draws a chart into a back buffer and lets the user pick and drag its points with the mouse. A
 * full repaint fills the background, then draws scales, axes, title and each line once; the paint
 * event copies the buffer to the widget. Figures go through the shared FDrawCanvas, usually in
 * pmNotXor, so a second identical draw erases them and dragging needs no full repaint. That works
 * only if position, pen, colours and highlight state are unchanged between the two draws. Colours
 * are encoded against the grid colour when a line is added, so set the grid colour first.
 */
#include "chartpanel.h"

#include "fixedpoint.h"
#include "floatformat.h"
#include "roundnumbers.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace aerolune {

// One value serves all panels. SetupCanvas puts the default back, so another colour has to be set
// after that call.
TColor GridLineColor = GridLineColorDefault;

namespace {

// Follows the floating-point rounding mode, which by default takes halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double V) {
    return static_cast<int>(std::nearbyint(V));
}

// A marker size from a bitmap: the mean of its sides, halves to even.
int BitmapSize(const TBitmap& B) {
    return RoundHalfEven((B.Width() + B.Height()) * 0.5);
}

TShiftState ShiftOf(const QMouseEvent* E) {
    return TShiftState{E->modifiers(), E->buttons()};
}

int Sign(int V) {
    return (V > 0) - (V < 0);
}

// A product truncated toward zero, at least 1.
int ScaledAtLeast1(int V, double F) {
    // The lower limit keeps a scaled pen or marker from vanishing: 3 at factor 0.5 gives 1, and 1
    // at factor 0.4 gives 0, raised to 1.
    const int r = static_cast<int>(std::trunc(V * F));
    return r < 1 ? 1 : r;
}

std::string Utf8(const QString& S) {
    return S.toUtf8().toStdString();
}

} // namespace

// Prepares a bitmap for being xored onto the grid colour. Each source pixel is stored xored with a
// key made of grid, source brush and white, so drawing it over the grid cancels the grid part and
// leaves source xor brush xor white. With a white brush that is the source colour itself. A null
// source gives a null result; otherwise the caller owns the copy.
std::unique_ptr<TBitmap> BitmapCopy(const TBitmap* ASource, TColor AGridColor) {
    if (ASource == nullptr) return nullptr;
    auto b = std::make_unique<TBitmap>();
    b->SetSize(ASource->Width(), ASource->Height());
    b->Canvas.CopyMode = cmSrcInvert;
    // With a white grid and a white brush the key is 0xFFFFFF: a source pixel 0x0000FF is stored
    // as 0xFFFF00, and xoring that onto the white grid shows 0x0000FF again.
    b->Canvas.Brush.Color = (AGridColor ^ ASource->Canvas.Brush.Color ^ 0xFFFFFF) & 0xFFFFFF;
    // The fill paints the key plainly whatever the copy mode is; the Draw after it then xors the
    // source into the key.
    b->Canvas.FillRect(TRect{0, 0, b->Width(), b->Height()});
    b->Canvas.Draw(0, 0, *ASource);
    return b;
}

// Draws A to B, shortened at each end by half the given gap, measured along the line, so that it
// stops at the edge of a marker of that size. Each half gap is split into x and y parts by the
// slope. From (0,0) to (30,40) with both gaps 11, the half gap 5.5 splits into 3.3 and 4.4, cut to
// 3 and 4, so the line runs from (3,4) to (27,36). KeepEnd leaves the far end at B.
void DrawSegment(TCanvas& ACanvas, TPoint A, TPoint B, int StartGap, int EndGap, bool KeepEnd) {
    const int dx = B.X - A.X, dy = B.Y - A.Y;
    const int sx = Sign(dx), sy = Sign(dy);
    // The zero tests avoid dividing by zero on horizontal and vertical lines. There the sign
    // factor of the missing direction is 0, so its part of the gap drops out; if A equals B both
    // do.
    const double rx = dy == 0 ? 0 : std::fabs(static_cast<double>(dx)) / std::fabs(dy);
    const double ry = dx == 0 ? 0 : std::fabs(static_cast<double>(dy)) / std::fabs(dx);
    auto xPart = [&](int g) {
        return static_cast<int>(std::trunc(std::sqrt(double(g) * g / 4 / (ry * ry + 1))));
    };
    auto yPart = [&](int g) {
        return static_cast<int>(std::trunc(std::sqrt(double(g) * g / 4 / (rx * rx + 1))));
    };
    ACanvas.MoveTo(A.X + sx * xPart(StartGap), A.Y + sy * yPart(StartGap));
    if (KeepEnd)
        ACanvas.LineTo(B.X, B.Y);
    else
        ACanvas.LineTo(B.X - sx * xPart(EndGap), B.Y - sy * yPart(EndGap));
}

// ---------------------------------------------------------------------------
// TChartPoint

TChartPoint::TChartPoint(TChartPanel* APanel, const TDoublePoint& APos, TColor AColor,
                         TPointMarker AMarker, int ASize, const TPointVec& AShape,
                         const TBitmap* ABitmap, bool AEncode)
    : Panel(APanel), X(APos.X), Y(APos.Y) {
    PenColor = AEncode ? EncodeColor(AColor, Panel->GridColor()) : AColor;
    BrushColor = PenColor;
    Marker = AMarker;
    Pickable = AMarker != mkNone;
    Size = ASize;
    Shape = AShape;
    // The point keeps only a pointer, so the bitmap must outlive it.
    Bitmap = ABitmap;
    if (ABitmap != nullptr) Size = BitmapSize(*ABitmap);
    // The colour was already encoded above if asked for, hence false here; passing true would
    // encode it a second time.
    SetColors(PenColor, PenColor, DefaultPenStyle, DefaultMarkerPenWidth, false);
    Caption = pcNone;
    CaptionText.clear();
}

TChartPoint::~TChartPoint() {
    Shape.clear();
}

// Sets the highlight colours equal to the normal ones, so a distinct highlight has to be assigned
// after this call. Pass AEncode as false for colours that are already encoded.
void TChartPoint::SetColors(TColor APenColor, TColor ABrushColor, TPenStyle AStyle, int AWidth,
                            bool AEncode) {
    PenColor = AEncode ? EncodeColor(APenColor, Panel->GridColor()) : APenColor;
    BrushColor = AEncode ? EncodeColor(ABrushColor, Panel->GridColor()) : ABrushColor;
    HiPenColor = PenColor;
    HiBrushColor = BrushColor;
    PenStyle = AStyle;
    PenWidth = AWidth;
}

void TChartPoint::SetCaption(TPointCaption ACaption, const QString& AText, bool AXor) {
    Caption = ACaption;
    CaptionText = AText;
    CaptionXor = AXor;
}

// Draws marker and caption with the canvas's current pen mode; under pmNotXor the same call again
// removes the marker. Returns false, drawing nothing, when the point lies outside the data range.
// The canvas pen and brush stay changed afterwards, so callers that need them must save them.
bool TChartPoint::Draw() {
    TChartPanel& panel = *Panel;
    if (!panel.InDataRange(X, Y)) return false;
    TCanvas& c = *panel.FDrawCanvas;
    c.Pen.Style = PenStyle;
    c.Pen.Width = PenWidth;
    // The colours depend on the panel's highlighted point, so a visible marker has to be erased
    // before FHighlighted changes and drawn again after it.
    if (panel.FHighlighted == this) {
        c.Pen.Color = HiPenColor;
        c.Brush.Color = HiBrushColor;
    } else {
        c.Pen.Color = PenColor;
        c.Brush.Color = BrushColor;
    }
    const TPoint p = panel.DataToPixel(X, Y);
    // Half the size, halves to even: size 5 gives radius 2, size 7 gives 4. The minimum of 1 keeps
    // tiny markers visible.
    int r = RoundHalfEven(Size / 2.0);
    if (r < 1) r = 1;
    switch (Marker) {
    case mkNone:
        break;
    case mkBitmap:
        if (Bitmap != nullptr)
            c.Draw(p.X - Bitmap->Width() / 2, p.Y - Bitmap->Height() / 2, *Bitmap);
        break;
    case mkCircle:
        c.Ellipse(p.X - r, p.Y - r, p.X + r, p.Y + r);
        break;
    case mkSquare:
        c.Rectangle(p.X - r, p.Y - r, p.X + r, p.Y + r);
        break;
    case mkPolygon: {
        // Shape holds offsets from the point, so the outline is rebuilt around the current pixel
        // position on each draw.
        std::vector<TPoint> outline;
        outline.reserve(Shape.size());
        for (const TPoint& s : Shape)
            outline.push_back(TPoint{p.X + s.X, p.Y + s.Y});
        c.Polygon(outline);
        break;
    }
    case mkCrossHair: {
        // The corners of the data range give the ends, so the two hair lines span the whole range
        // whatever the point's position.
        const TPoint a = panel.DataToPixel(panel.XMin(), panel.YMin());
        const TPoint b = panel.DataToPixel(panel.XMax(), panel.YMax());
        c.MoveTo(p.X, a.Y);
        c.LineTo(p.X, b.Y);
        c.MoveTo(a.X, p.Y);
        c.LineTo(b.X, p.Y);
        break;
    }
    }
    QString text;
    if (Caption == pcCoordinates)
        text = QString::fromStdString(FormatFixed(X, 1) + " " + FormatFixed(Y, 1));
    else if (Caption == pcText)
        text = CaptionText;
    if (!text.isEmpty()) panel.DrawCaptionBitmap(*this, p, text);
    return true;
}

// Builds the caption in the shared FCaptionBitmap and copies it centred on P.X with its bottom
// edge at P.Y. An xor caption disappears when it is drawn a second time; the other kind overwrites
// what is below it with a box in the grid colour.
void TChartPanel::DrawCaptionBitmap(const TChartPoint& APoint, TPoint P, const QString& AText) {
    TCanvas& c = *FDrawCanvas;
    TBitmap& b = FCaptionBitmap;
    if (APoint.CaptionXor) {
        c.CopyMode = cmSrcInvert;
        b.Canvas.CopyMode = cmSrcInvert;
        // Black is zero under xor, so the box around the letters leaves the screen unchanged.
        b.Canvas.Brush.Color = clBlack;
        // Over the grid colour the xor yields PenColor: with grid 0xFFFFFF and pen 0x0000FF the
        // font is 0xFFFF00, which shows as 0x0000FF.
        b.Canvas.Font.Color = (FGridColor ^ APoint.PenColor) & 0xFFFFFF;
    } else {
        c.CopyMode = cmSrcCopy;
        b.Canvas.CopyMode = cmSrcCopy;
        b.Canvas.Brush.Color = FGridColor;
        b.Canvas.Font.Color = APoint.PenColor;
    }
    b.SetSize(c.TextWidth(AText) + 2, c.TextHeight(AText) + 2);
    const int w = b.Width(), h = b.Height();
    // SetSize leaves a white picture, so the chosen background has to be filled in after it.
    b.Canvas.FillRect(TRect{0, 0, w, h});
    b.Canvas.TextOut(0, 0, AText);
    const int hw = w / 2;
    c.CopyRect(TRect{P.X - hw, P.Y - h, P.X - hw + w, P.Y}, b, TRect{0, 0, w, h});
    // Puts back the xor settings on both canvases, since the chart canvas and this bitmap are
    // shared by all points and bitmap markers drawn next rely on cmSrcInvert.
    c.CopyMode = cmSrcInvert;
    b.Canvas.CopyMode = cmSrcInvert;
    b.Canvas.Brush.Color = clBlack;
    b.Canvas.Font.Color = FGridColor;
}

// ---------------------------------------------------------------------------
// TChartLine

TChartLine::TChartLine(TChartPanel* APanel, TColor AColor, TPointMarker AMarker,
                       const TBitmap* ABitmap, int AMarkerSize, const TPointVec& AShape)
    : Panel(APanel) {
    // Color is kept encoded, while SetMarkerStyle below takes the plain AColor because it encodes
    // for itself.
    Color = EncodeColor(AColor, Panel->GridColor());
    Marker = AMarker;
    MarkerSize = AMarkerSize;
    Shape = AShape;
    SetPen(DefaultPenStyle, DefaultPenWidth);
    SetMarkerStyle(AColor, AColor, psSolid, 2);
    if (ABitmap != nullptr) {
        // The line owns this copy, made for the grid colour of this moment, and the points borrow
        // it.
        Bitmap = BitmapCopy(ABitmap, Panel->GridColor());
        MarkerSize = BitmapSize(*ABitmap);
    }
}

// Points go before the bitmap because they hold pointers into it.
TChartLine::~TChartLine() {
    while (!Points.empty())
        Points.pop_back();
    Bitmap.reset();
}

// Appends a point in the line's marker style without drawing it. The line keeps ownership; the
// returned pointer survives further additions, since each point is allocated on its own, but ends
// with the line.
TChartPoint* TChartLine::AddPoint(double X, double Y) {
    Points.push_back(std::make_unique<TChartPoint>(Panel, DoublePoint(X, Y), Color, Marker,
                                                   MarkerSize, Shape, Bitmap.get(), false));
    TChartPoint* p = Points.back().get();
    p->SetCaption(pcNone, QString(), true);
    // The stored marker colours are already encoded, so they are handed on as they are.
    p->SetColors(MarkerPenColor, MarkerBrushColor, MarkerPenStyle, MarkerPenWidth, false);
    return p;
}

// Existing points take this pen style and width too, replacing their marker pen, while points
// added later get the marker pen. To give markers a pen of their own, call SetMarkerStyle after
// this.
void TChartLine::SetPen(TPenStyle AStyle, int AWidth) {
    PenStyle = AStyle;
    PenWidth = AWidth;
    for (auto& p : Points) {
        p->PenStyle = AStyle;
        p->PenWidth = AWidth;
    }
}

// Takes plain colours. The line stores them encoded for future points, and the existing points get
// the plain values with encoding on, so each colour is encoded exactly once.
void TChartLine::SetMarkerStyle(TColor APenColor, TColor ABrushColor, TPenStyle AStyle,
                                int AWidth) {
    MarkerPenColor = EncodeColor(APenColor, Panel->GridColor());
    MarkerBrushColor = EncodeColor(ABrushColor, Panel->GridColor());
    MarkerPenStyle = AStyle;
    MarkerPenWidth = AWidth;
    for (auto& p : Points)
        p->SetColors(APenColor, ABrushColor, AStyle, AWidth, true);
}

// Draws each marker, then the segment joining it to the previous point. Under pmNotXor a second
// call with unchanged points erases the line, which dragging relies on, so segments are arranged
// not to overlap markers or each other at the joints.
void TChartLine::Draw() {
    if (Points.empty()) return;
    TCanvas& c = *Panel->FDrawCanvas;
    const int savedWidth = c.Pen.Width;
    int prevGap = 0;
    bool first = true;
    TPoint prev;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        TChartPoint& pt = *Points[i];
        pt.Draw();
        const TPoint p = Panel->DataToPixel(pt.X, pt.Y);
        const int s = pt.Size;
        // A segment is drawn if either end is in the plot area; one with both ends outside is
        // skipped even if it would cross the plot.
        if (i > 0 && (Panel->InPlotArea(p.X, p.Y) || Panel->InPlotArea(prev.X, prev.Y))) {
            // Set again for each segment, because drawing the point has just put the marker's pen
            // on the canvas.
            c.Pen.Color = Color;
            c.Pen.Style = PenStyle;
            c.Pen.Width = PenWidth;
            if (Marker != mkNone) {
                DrawSegment(c, prev, p, prevGap, s, false);
            } else if (first) {
                c.MoveTo(prev.X, prev.Y);
                c.LineTo(p.X, p.Y);
                first = false;
            } else {
                // Later segments start half a pen width past the joint so that it is not painted
                // twice. At width 1 the gap of 0.5 is cut to 0: the start pixel is the one the
                // previous thin line left out.
                DrawSegment(c, prev, p, prevGap, PenWidth, true);
            }
        }
        prevGap = Marker != mkNone ? s : PenWidth;
        prev = p;
    }
    c.Pen.Color = DefaultPenColor;
    c.Brush.Color = DefaultBrushColor;
    c.Pen.Style = DefaultPenStyle;
    // The width is restored rather than reset to its default, since SetupCanvas may have scaled
    // it.
    c.Pen.Width = savedWidth;
}

// ---------------------------------------------------------------------------
// TChartPanel: creation and model

TChartPanel::TChartPanel(QWidget* AOwner) : QWidget(AOwner) {
    // The size comes first because it records the design size that SetupCanvas divides by.
    SetHeight(200);
    SetWidth(250);
    FCaption.clear();
    FTitle.clear();
    FTitleAlignment = taCenter;
    FDrawWidth = Width() - BevelWidth();
    FDrawHeight = Height() - BevelWidth();
    // Sets FDrawCanvas, which the font assignments below read, so it has to run before them.
    SetupCanvas(&FCanvas, FDrawWidth, FDrawHeight, false, false);
    FColor = clWindow;
    FGridColor = clWhite;
    FAxesColor = clWindowText;
    FLeftMargin = 40;
    FTopMargin = 25;
    FRightMargin = 20;
    FBottomMargin = 40;
    FScaleType = stXY;
    FXMin = 1;
    FXMax = 10;
    FYMin = 1;
    FYMax = 10;
    FShowXScale = true;
    FScaleXFont = FDrawCanvas->Font;
    SetScaleXTicks(6);
    FShowYScale = true;
    FScaleYFont = FDrawCanvas->Font;
    SetScaleYTicks(6);
    FScaleXLabel.clear();
    FScaleYLabel.clear();
    FShowXYPos = true;
    FShowXYPosPlace = ppBottomLeft;
    FShowXPosFmt.clear();
    FShowYPosFmt.clear();
    FAxisType = xtQuad1;
    FBevelInner = bvNone;
    FBevelOuter = bvLowered;
    FDragging = false;
    FFontLabels = FDrawCanvas->Font;
    FFontXYPos = FDrawCanvas->Font;
    FCaptionBitmap.Canvas.Font = FFontLabels;
    FCaptionBitmap.Canvas.Brush.Color = clBlack;
    FReadoutBitmap.Canvas.Brush.Color = FColor;
    FReadoutBitmap.Canvas.CopyMode = cmSrcCopy;
    FPicked = nullptr;
    FHighlighted = nullptr;

    // Without tracking, move events arrive only while a button is held, and the hover cursor and
    // position readout would not follow the mouse.
    setMouseTracking(true);
    // The paint event covers the widget with the buffer, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChartPanel::~TChartPanel() {
    Clear();
}

// Besides resizing, this records the design width, the base of the scale factors in SetupCanvas.
// Resizing by other means leaves that base alone.
void TChartPanel::SetWidth(int Value) {
    resize(Value, height());
    FDesignWidth = Value - BevelWidth();
}

void TChartPanel::SetHeight(int Value) {
    resize(width(), Value);
    FDesignHeight = Value - BevelWidth();
}

void TChartPanel::SetBevelInner(TBevelCut Value) {
    FBevelInner = Value;
    // Clearing the flag sends the next paint event through Paint, which redraws the frame even if
    // the buffer still has the right size.
    FPainted = false;
    update();
}

void TChartPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    FPainted = false;
    update();
}

// Only stores the colour; unlike SetGridColor it does not redraw, so the change shows with the
// next full draw.
void TChartPanel::SetColor(TColor Value) {
    FColor = Value;
    FReadoutBitmap.Canvas.Brush.Color = Value;
}

void TChartPanel::SetGridColor(TColor Value) {
    FGridColor = Value;
    FCaptionBitmap.Canvas.Brush.Color = clBlack;
    FCaptionBitmap.Canvas.Font.Color = Value;
    Redraw();
}

// Directs drawing to ACanvas, or back to the panel's own canvas for nullptr, and resets its font,
// pen, brush and modes. A canvas passed in must live as long as it is in use. The scaling options
// change the stored fonts, margins, pens and marker sizes in place, so a second scaling call
// multiplies values that are already scaled.
void TChartPanel::SetupCanvas(TCanvas* ACanvas, int AWidth, int AHeight, bool AScaleSizes,
                              bool AScaleFonts) {
    FDrawCanvas = ACanvas != nullptr ? ACanvas : &FCanvas;
    TCanvas& c = *FDrawCanvas;
    c.Font = TFont{};
    c.Font.Name = QStringLiteral("courier new");
    c.Font.Size = 8;
    c.Font.Color = clBlack;
    c.Pen.Color = DefaultPenColor;
    c.Brush.Color = DefaultBrushColor;
    c.Pen.Style = DefaultPenStyle;
    c.Pen.Width = DefaultPenWidth;
    // Together with pmNotXor below, this is what makes a repeated draw erase itself.
    c.CopyMode = cmSrcInvert;
    c.Pen.Mode = pmNotXor;
    GridLineColor = GridLineColorDefault;
    // Design 200 by 100 drawn at 400 by 300 gives fx 2, fy 3 and f 2.5: a left margin of 40
    // becomes 80, a top margin of 25 becomes 75, and a pen width of 1 becomes 2.
    const double fx = FDesignWidth != 0 ? static_cast<double>(AWidth) / FDesignWidth : 1;
    const double fy = FDesignHeight != 0 ? static_cast<double>(AHeight) / FDesignHeight : 1;
    const double f = (fx + fy) / 2;
    FDrawWidth = AWidth;
    FDrawHeight = AHeight;
    if (AScaleFonts) {
        c.Font.Size = static_cast<int>(std::trunc(c.Font.Size * f));
        FScaleXFont.Size = static_cast<int>(std::trunc(FScaleXFont.Size * f));
        FScaleYFont.Size = static_cast<int>(std::trunc(FScaleYFont.Size * f));
    }
    if (AScaleSizes) {
        FFontLabels.Size = static_cast<int>(std::trunc(FFontLabels.Size * fx));
        FTopMargin = static_cast<int>(std::trunc(FTopMargin * fy));
        FBottomMargin = static_cast<int>(std::trunc(FBottomMargin * fy));
        FLeftMargin = static_cast<int>(std::trunc(FLeftMargin * fx));
        FRightMargin = static_cast<int>(std::trunc(FRightMargin * fx));
        c.Pen.Width = ScaledAtLeast1(c.Pen.Width, f);
        for (auto& line : FLines) {
            for (auto& p : line->Points) {
                p->PenWidth = ScaledAtLeast1(p->PenWidth, f);
                p->Size = ScaledAtLeast1(p->Size, f);
            }
            line->PenWidth = ScaledAtLeast1(line->PenWidth, f);
            line->MarkerPenWidth = ScaledAtLeast1(line->MarkerPenWidth, f);
            line->MarkerSize = ScaledAtLeast1(line->MarkerSize, f);
        }
    }
}

// The panel owns the line, and the returned pointer is valid until Clear or the panel's end.
// Nothing is drawn until the next redraw.
TChartLine* TChartPanel::AddLine(TColor AColor, TPointMarker AMarker, const TBitmap* ABitmap,
                                 int AMarkerSize, const TPointVec& AShape) {
    FLines.push_back(
        std::make_unique<TChartLine>(this, AColor, AMarker, ABitmap, AMarkerSize, AShape));
    return FLines.back().get();
}

// Also drops the pointers into the destroyed lines, which mouse handling would otherwise follow,
// and ends a running drag. The picture is not redrawn here.
void TChartPanel::Clear() {
    while (!FLines.empty())
        FLines.pop_back();
    FPicked = nullptr;
    FPickedLine = nullptr;
    FHighlighted = nullptr;
    FDragging = false;
}

// ---------------------------------------------------------------------------
// TChartPanel: drawing

bool TChartPanel::BufferFits() const {
    // At least one pixel each way, so that a widget of zero size still gets a valid image.
    const QSize size(std::max(1, width()), std::max(1, height()));
    return FBuffer.deviceIndependentSize().toSize() == size &&
           FBuffer.devicePixelRatio() == devicePixelRatioF();
}

// Recreates the buffer when size or pixel ratio has changed, and then, or when forced, repaints
// the panel colour and bevels. This wipes the chart, so the caller has to draw it again.
void TChartPanel::EnsureBuffer(bool AForcePanel) {
    // The buffer has the screen's resolution: on a high-density screen every
    // logical pixel is drawn with several device pixels.
    const QSize size(std::max(1, width()), std::max(1, height()));
    const bool fits = BufferFits();
    if (fits && !AForcePanel) return;
    if (!fits) {
        const double ratio = devicePixelRatioF();
        FBuffer = QImage(size * ratio, QImage::Format_RGB32);
        FBuffer.setDevicePixelRatio(ratio);
        // Captions and readout are drawn in their own bitmaps, which need the same ratio to be as
        // sharp as the buffer.
        FCaptionBitmap.DevicePixelRatio = ratio;
        FReadoutBitmap.DevicePixelRatio = ratio;
    }
    // The panel itself: its colour framed by its outer and inner bevels.
    FBuffer.fill(ToQColor(FColor));
    QPainter p(&FBuffer);
    auto frame = [&](TBevelCut cut, int inset) {
        if (cut == bvNone) return;
        const int l = inset, t = inset, r = size.width() - 1 - inset, b = size.height() - 1 - inset;
        const bool lowered = cut == bvLowered;
        // A lowered bevel is dark at the top and left and light at the bottom and right; a raised
        // one is the reverse.
        p.setPen(ToQColor(lowered ? clBtnShadow : clBtnHighlight));
        p.drawLine(l, t, r, t);
        p.drawLine(l, t, l, b);
        p.setPen(ToQColor(lowered ? clBtnHighlight : clBtnShadow));
        p.drawLine(r, t, r, b);
        p.drawLine(l, b, r, b);
    };
    frame(FBevelOuter, 0);
    // The inner bevel moves in by one pixel only if an outer one is there to make room for.
    frame(FBevelInner, FBevelOuter == bvNone ? 0 : 1);
}

void TChartPanel::RefreshDrawSize() {
    FDrawWidth = Width() - BevelWidth();
    FDrawHeight = Height() - BevelWidth();
}

void TChartPanel::Paint() {
    EnsureBuffer(true);
    RefreshDrawSize();
    Redraw();
}

void TChartPanel::Resize() {
    RefreshDrawSize();
    Redraw();
}

// Draws the whole chart into the buffer and schedules a paint event. With FDrawWhenShown set and
// the widget hidden, it only marks the picture as outdated.
void TChartPanel::Redraw() {
    if (FDrawWhenShown && !isVisible()) {
        FPainted = false; // the first paint event draws
        return;
    }
    // A widget that has not been shown gets its resize event only when it is
    // shown; until then its drawing size follows the geometry it was given.
    if (testAttribute(Qt::WA_PendingResizeEvent)) RefreshDrawSize();
    EnsureBuffer(false);
    DrawAll();
    // Set before the scheduled paint event arrives, so that event only copies the buffer instead
    // of drawing again.
    FPainted = true;
    update();
}

// The background has to come first: it wipes the old figures, and lines drawn over their own
// remains would erase themselves. OnAfterDraw runs last and so paints on top.
void TChartPanel::DrawAll() {
    DrawBackground();
    FCaptionBitmap.Canvas.Font = FFontLabels;
    FReadoutBitmap.Canvas.Font = FFontXYPos;
    for (auto& line : FLines)
        line->Draw();
    if (OnAfterDraw) OnAfterDraw(*FDrawCanvas);
}

// Draws the chart through an outside painter, using a temporary canvas with the current canvas's
// pen, brush, font and copy mode.
void TChartPanel::PaintTo(QPainter& APainter) {
    if (testAttribute(Qt::WA_PendingResizeEvent)) RefreshDrawSize();
    TCanvas vector;
    vector.SetPainter(&APainter);
    // The painter cannot combine with what is below it, so the encoded colours are resolved
    // against the grid colour, as they would be on the plot.
    vector.XorBase = FGridColor;
    TCanvas* const kept = FDrawCanvas;
    vector.Pen = kept->Pen;
    vector.Brush = kept->Brush;
    vector.Font = kept->Font;
    vector.CopyMode = kept->CopyMode;
    FDrawCanvas = &vector;
    DrawAll();
    // The temporary canvas ends with this function, so the pointer must not be left on it.
    FDrawCanvas = kept;
}

void TChartPanel::DrawBackground() {
    TCanvas& c = *FDrawCanvas;
    c.Brush.Color = FColor;
    c.FillRect(TRect{0, 0, FDrawWidth, FDrawHeight});
    UpdateScales();
    c.Brush.Color = FGridColor;
    c.FillRect(FPlotRect);
    if (FShowXScale) DrawXScale();
    if (FShowYScale) DrawYScale();
    DrawAxes();
    DrawTitle();
    // The fill above has wiped the readout, so there is no old text left for PaintReadout to
    // clear.
    FReadoutText.clear();
}

void TChartPanel::DrawXScale() {
    if (XMin() >= XMax()) return;
    TCanvas& c = *FDrawCanvas;
    c.Brush.Color = FColor;
    // Set before the ticks are asked for, because the callback measures their texts in this font.
    c.Font = FScaleXFont;
    const int h = c.TextHeight(QStringLiteral("X")) / 2;
    const int textY = FPlotRect.Bottom + h;
    const auto ticks =
        XScaleTicks([&](const std::string& t) { return c.TextWidth(QString::fromStdString(t)); });
    for (const TScaleTick& t : ticks) {
        c.Pen.Color = GridLineColor;
        c.MoveTo(t.Pixel, FPlotRect.Bottom);
        c.LineTo(t.Pixel, FPlotRect.Top);
        if (!t.Numbered) continue;
        const QString text = QString::fromStdString(t.Text);
        // Centred on its tick: a text 14 pixels wide at pixel 100 starts at 93.
        c.TextOut(t.Pixel - c.TextWidth(text) / 2, textY, text);
    }
    c.TextOut((FDrawWidth - c.TextWidth(FScaleXLabel)) / 2, FDrawHeight - 2 * h - 3, FScaleXLabel);
}

void TChartPanel::DrawYScale() {
    if (YMin() >= YMax()) return;
    TCanvas& c = *FDrawCanvas;
    c.Brush.Color = FColor;
    c.Font = FScaleYFont;
    const int h = c.TextHeight(QStringLiteral("X")) / 2;
    // Puts the numbers in the middle of the plot for xtCent0, 5 pixels left of it for xtQuad1 and
    // 5 pixels right of it for xtQuad2.
    auto leftEdge = [&](const QString& t) {
        switch (FAxisType) {
        case xtCent0:
            return (FPlotWidth - c.TextWidth(t)) / 2 + FPlotRect.Left;
        case xtQuad1:
            return FPlotRect.Left - c.TextWidth(t) - 5;
        case xtQuad2:
            return FPlotRect.Right + 5;
        case xtNone:
            break;
        }
        return FPlotRect.Left - c.TextWidth(QStringLiteral("XX"));
    };
    for (const TScaleTick& t : YScaleTicks(h)) {
        c.Pen.Color = GridLineColor;
        c.MoveTo(FPlotRect.Left, t.Pixel);
        c.LineTo(FPlotRect.Right, t.Pixel);
        if (!t.Numbered) continue;
        const QString text = QString::fromStdString(t.Text);
        c.TextOut(leftEdge(text), t.Pixel - h, text);
    }
    const int x = FAxisType == xtQuad2 ? FDrawWidth - 2 - c.TextHeight(QStringLiteral("X")) : 1;
    // Text turned by 90 degrees runs upward from its start, so it begins half its width below the
    // middle: height 200 and width 60 give 132, and the text ends near 72.
    const int y = (c.TextWidth(FScaleYLabel) + FDrawHeight) / 2 + 2;
    TextOutAngle(c, FScaleYLabel, x, y, 90);
}

void TChartPanel::DrawAxes() {
    TCanvas& c = *FDrawCanvas;
    c.Pen.Color = FAxesColor;
    const TRect& r = FPlotRect;
    switch (FAxisType) {
    case xtNone:
        break;
    case xtCent0: {
        const int cx = FPlotWidth / 2 + r.Left;
        c.MoveTo(cx, r.Top);
        c.LineTo(cx, r.Bottom);
        const int cy = FPlotHeight / 2 + r.Top;
        c.MoveTo(r.Left, cy);
        c.LineTo(r.Right, cy);
        break;
    }
    case xtQuad1:
        c.MoveTo(r.Left, r.Top);
        c.LineTo(r.Left, r.Bottom);
        // Continues from the pen position: a thin line leaves out its end pixel, so the corner is
        // painted once, by this second stroke, and does not cancel under xor.
        c.LineTo(r.Right, r.Bottom);
        break;
    case xtQuad2:
        c.MoveTo(r.Right, r.Top);
        c.LineTo(r.Right, r.Bottom);
        c.MoveTo(r.Left, r.Bottom);
        c.LineTo(r.Right, r.Bottom);
        break;
    }
}

void TChartPanel::DrawTitle() {
    TCanvas& c = *FDrawCanvas;
    c.Pen.Color = FAxesColor;
    c.Brush.Color = FColor;
    int x = (FDrawWidth - c.TextWidth(FTitle)) / 2;
    if (FTitleAlignment == taLeftJustify)
        x = 5;
    else if (FTitleAlignment == taRightJustify)
        x = FDrawWidth - c.TextWidth(FTitle) - 5;
    c.TextOut(x, 5, FTitle);
}

// Gives the text for the last mouse position, or an empty one outside the data range. A handler in
// OnPositionText replaces the built-in text; otherwise an empty format lets ChooseFloatFormat pick
// one per value.
QString TChartPanel::PositionText(const QString& AXFmt, const QString& AYFmt) const {
    // Written as a negated test so that a NaN coordinate also counts as outside.
    if (!(FMouseX >= XMin() && FMouseX <= XMax() && FMouseY >= YMin() && FMouseY <= YMax()))
        return QString();
    if (OnPositionText) return OnPositionText(FMouseX, FMouseY);
    const std::string xf =
        AXFmt.isEmpty() ? ChooseFloatFormat(FMouseX, LabelLimit, LabelFormat) : Utf8(AXFmt);
    const std::string yf =
        AYFmt.isEmpty() ? ChooseFloatFormat(FMouseY, LabelLimit, LabelFormat) : Utf8(AYFmt);
    return QString::fromStdString(FormatFloat(xf, FMouseX) + ", " + FormatFloat(yf, FMouseY));
}

void TChartPanel::UpdateReadout() {
    // Clears with the old text still in place, since its size gives the area to wipe; a shorter
    // new text would otherwise leave the old end visible.
    PaintReadout(true);
    FReadoutText =
        QStringLiteral("[") + PositionText(FShowXPosFmt, FShowYPosFmt) + QStringLiteral("]");
    PaintReadout(false);
}

void TChartPanel::PaintReadout(bool AClearOnly) {
    if (FReadoutText.isEmpty()) return;
    TCanvas& c = *FDrawCanvas;
    const TCopyMode kept = c.CopyMode;
    // The readout has to overwrite the panel rather than xor with it; the previous mode is put
    // back below for the markers.
    c.CopyMode = cmSrcCopy;
    TBitmap& b = FReadoutBitmap;
    b.SetSize(b.Canvas.TextWidth(FReadoutText) + 2, b.Canvas.TextHeight(FReadoutText));
    b.Canvas.Brush.Color = FColor;
    b.Canvas.FillRect(TRect{0, 0, b.Width(), b.Height()});
    if (!AClearOnly) b.Canvas.TextOut(0, 0, FReadoutText);
    int x = 2, y = FDrawHeight - 2 - c.TextHeight(FReadoutText);
    if (FShowXYPosPlace == ppTopRight) {
        x = FDrawWidth - 3 - c.TextWidth(FReadoutText);
        y = 3;
    }
    c.CopyRect(TRect{x, y, x + b.Width(), y + b.Height()}, b, TRect{0, 0, b.Width(), b.Height()});
    c.CopyMode = kept;
    update();
}

// ---------------------------------------------------------------------------
// TChartPanel: mouse

bool TChartPanel::PointAt(int X, int Y) {
    FPicked = nullptr;
    for (auto& line : FLines) {
        for (auto& pt : line->Points) {
            if (!pt->Pickable) continue;
            const TPoint p = DataToPixel(pt->X, pt->Y);
            if (std::abs(p.X - X) <= 3 && std::abs(p.Y - Y) <= 3) {
                FPicked = pt.get();
                FPickedLine = line.get();
                return true;
            }
        }
    }
    return false;
}

// The handler is called before anything else and whether or not a point is hit. On a hit the
// highlight moves to that point and a drag begins.
void TChartPanel::MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    const TDoublePoint d = PixelToData(X, Y);
    FMouseX = d.X;
    FMouseY = d.Y;
    if (!PointAt(X, Y)) return;
    // A point drawn on its own leaves its marker pen on the canvas; the pen
    // and brush are given back so that the next full repaint is unchanged.
    const TPen pen = FDrawCanvas->Pen;
    const TBrush brush = FDrawCanvas->Brush;
    // If the highlight colours equal the normal ones the old point looks the same either way and
    // needs no redraw.
    if (FHighlighted != nullptr && (FHighlighted->HiPenColor != FHighlighted->PenColor ||
                                    FHighlighted->HiBrushColor != FHighlighted->BrushColor)) {
        TChartPoint* old = FHighlighted;
        // Drawn while still highlighted, this erases the old marker; once FHighlighted is null the
        // second draw shows it in its normal colours. The picked point below goes the opposite
        // way.
        old->Draw();
        FHighlighted = nullptr;
        old->Draw();
    }
    FPicked->Draw();
    FHighlighted = FPicked;
    FPicked->Draw();
    FDrawCanvas->Pen = pen;
    FDrawCanvas->Brush = brush;
    FDragging = true;
    update();
}

// While dragging, moves the picked point to the mouse and redraws its line; otherwise it updates
// the hover cursor.
void TChartPanel::MouseMove(TShiftState Shift, int X, int Y) {
    const TDoublePoint d = PixelToData(X, Y);
    FMouseX = d.X;
    FMouseY = d.Y;
    if (FDragging) {
        // Outside the plot the point stays at its last position, and the readout and OnMouseMove
        // are skipped too.
        if (!InPlotArea(X, Y)) return;
        bool allow = true;
        if (OnAllowPointMove) OnAllowPointMove(this, Shift, X, Y, allow);
        if (allow) {
            const TPen pen = FDrawCanvas->Pen;
            const TBrush brush = FDrawCanvas->Brush;
            auto drawPicked = [this] {
                if (FPickedLine != nullptr)
                    FPickedLine->Draw();
                else
                    FPicked->Draw();
            };
            // Erases the line at its old position, so the coordinates may change only after it.
            // The whole line is drawn because the segments beside the point move with it.
            drawPicked();
            FPicked->X = FMouseX;
            FPicked->Y = FMouseY;
            drawPicked();
            FDrawCanvas->Pen = pen;
            FDrawCanvas->Brush = brush;
            update();
        } else {
            // A refusal ends the drag, not just this step, and the hover test below runs at once.
            FDragging = false;
        }
    }
    if (!FDragging) setCursor(PointAt(X, Y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (FShowXYPos) {
        PaintReadout(false);
        UpdateReadout();
    }
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

// The handler runs while FDragging is still set. The highlight stays on the point after release,
// until another is picked or the chart is cleared.
void TChartPanel::MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    FDragging = false;
    setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------
// TChartPanel: widget events

void TChartPanel::paintEvent(QPaintEvent*) {
    // A first showing or a new size repaints the chart; otherwise the back
    // buffer already holds the picture, incremental drawing included.
    if (!FPainted || !BufferFits()) Paint();
    QPainter p(this);
    // Drawn at the widget's origin, so mouse positions can be used as chart pixels without an
    // offset.
    p.drawImage(0, 0, FBuffer);
}

void TChartPanel::resizeEvent(QResizeEvent*) {
    Resize();
}

void TChartPanel::mousePressEvent(QMouseEvent* event) {
    // Rounds the fractional event position to whole logical pixels, the unit the chart's
    // coordinates use.
    const QPoint pos = event->position().toPoint();
    MouseDown(event->button(), ShiftOf(event), pos.x(), pos.y());
}

void TChartPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    MouseMove(ShiftOf(event), pos.x(), pos.y());
}

void TChartPanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    MouseUp(event->button(), ShiftOf(event), pos.x(), pos.y());
}

} // namespace aerolune
