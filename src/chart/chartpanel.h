// TChartPanel: the program's own x-y line chart control, with its lines
// (TChartLine) and their points (TChartPoint).
//
// The panel paints on a back buffer (Canvas()) in the pen mode pmNotXor, so
// that drawing a line or marker a second time erases it; line and marker
// colours are therefore stored encoded against GridColor (EncodeColor). The
// scale arithmetic lives in TChartScales. A caller's usual cycle: Clear,
// AddLine and SetPen for each series, AddPoint for each value, SetXRange,
// AutoScaleY, Redraw.
#pragma once

#include "chartcanvas.h"
#include "chartscales.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace aerolune {

// Where the axes are drawn: none; a cross through the centre of the plot
// area; left and bottom edges; right and bottom edges.
enum TAxisType : std::uint8_t { xtNone, xtCent0, xtQuad1, xtQuad2 };
// The corner of the mouse-position read-out.
enum TXYPosPlace : std::uint8_t { ppTopRight, ppBottomLeft };
// The figure drawn at a point; points with a marker can be dragged.
enum TPointMarker : std::uint8_t { mkNone, mkBitmap, mkCircle, mkSquare, mkPolygon, mkCrossHair };
// What is written above a point: nothing; its X and Y; a given text.
enum TPointCaption : std::uint8_t { pcNone, pcCoordinates, pcText };
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
// The panel's frame: none, sunk or raised.
enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised };

struct TShiftState {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
};

class TChartPanel;
class TChartLine;

// Asked before each drag step with the mouse position in pixels; Allow comes
// in true, and false ends the drag.
using TAllowPointMoveEvent =
    std::function<void(TChartPanel* Sender, TShiftState Shift, int X, int Y, bool& Allow)>;
using TMouseEvent = std::function<void(TChartPanel* Sender, Qt::MouseButton Button,
                                       TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TChartPanel* Sender, TShiftState Shift, int X, int Y)>;

inline constexpr TColor DefaultPenColor = clBlack;
inline constexpr TColor DefaultBrushColor = clWhite;
inline constexpr TPenStyle DefaultPenStyle = psSolid;
inline constexpr int DefaultPenWidth = 1;
inline constexpr int DefaultMarkerPenWidth = 2;
inline constexpr TColor GridLineColorDefault = 0xEBE2E0;
// The colour of the grid lines of every panel; SetupCanvas resets it.
extern TColor GridLineColor;

// The colour-prepared copy of a marker bitmap for a plot area of AGridColor:
// drawn xor-ed on that background, a pixel of the source's brush colour shows
// white and any other pixel S as S xor brush xor white. Null for null.
std::unique_ptr<TBitmap> BitmapCopy(const TBitmap* ASource, TColor AGridColor);
// A line from A to B that leaves out half of StartGap at A and, unless
// KeepEnd, half of EndGap at B, measured along the line.
void DrawSegment(TCanvas& ACanvas, TPoint A, TPoint B, int StartGap, int EndGap, bool KeepEnd);

class TChartPoint {
  public:
    TChartPoint(TChartPanel* APanel, const TDoublePoint& APos, TColor AColor, TPointMarker AMarker,
                int ASize, const TPointVec& AShape, const TBitmap* ABitmap, bool AEncode);
    ~TChartPoint();
    TChartPoint(const TChartPoint&) = delete;
    TChartPoint& operator=(const TChartPoint&) = delete;

    // Outline and fill colours (encoded when AEncode), which also become the
    // highlight colours, and the outline pen.
    void SetColors(TColor APenColor, TColor ABrushColor, TPenStyle AStyle, int AWidth,
                   bool AEncode);
    void SetCaption(TPointCaption ACaption, const QString& AText, bool AXor);
    // Draws the marker and caption; false (nothing drawn) outside the data
    // range.
    bool Draw();

    TChartPanel* Panel;
    double X = 0;
    double Y = 0;
    TColor PenColor = clBlack;
    TPenStyle PenStyle = psSolid;
    int PenWidth = 1;
    TColor BrushColor = clBlack;
    TColor HiPenColor = clBlack;
    TColor HiBrushColor = clBlack;
    TPointMarker Marker = mkNone;
    const TBitmap* Bitmap = nullptr; // the line's copy, borrowed
    int Size = 0;
    TPointVec Shape;
    TPointCaption Caption = pcNone;
    QString CaptionText;
    bool CaptionXor = true;
    bool Pickable = false;
};

using TChartPointVec = std::vector<std::unique_ptr<TChartPoint>>;

class TChartLine {
  public:
    TChartLine(TChartPanel* APanel, TColor AColor, TPointMarker AMarker, const TBitmap* ABitmap,
               int AMarkerSize, const TPointVec& AShape);
    ~TChartLine();
    TChartLine(const TChartLine&) = delete;
    TChartLine& operator=(const TChartLine&) = delete;

    TChartPoint* AddPoint(double X, double Y);
    // The pen of the connecting line and the outline pen of every point on it.
    void SetPen(TPenStyle AStyle, int AWidth);
    // The marker colours and pen given to new points, applied to every point
    // already on the line as well.
    void SetMarkerStyle(TColor APenColor, TColor ABrushColor, TPenStyle AStyle, int AWidth);
    // Draws the points and the segments between them.
    void Draw();

    TChartPanel* Panel;
    TChartPointVec Points;
    TPointMarker Marker = mkNone;
    std::unique_ptr<TBitmap> Bitmap;
    int MarkerSize = 0;
    TPointVec Shape;
    TColor Color = clBlack; // encoded
    TPenStyle PenStyle = psSolid;
    int PenWidth = 1;
    TColor MarkerPenColor = clBlack;   // encoded
    TColor MarkerBrushColor = clBlack; // encoded
    TPenStyle MarkerPenStyle = psSolid;
    int MarkerPenWidth = 2;
};

using TChartLineVec = std::vector<std::unique_ptr<TChartLine>>;

class TChartPanel : public QWidget, public TChartScales {
    Q_OBJECT

  public:
    explicit TChartPanel(QWidget* AOwner = nullptr);
    ~TChartPanel() override;

    // --- Properties -------------------------------------------------------
    // Width and Height are the widget's; writing them also records the
    // reference size of SetupCanvas's rescaling.
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int Value);
    void SetHeight(int Value);
    int BevelWidth() const { return 1; }
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    // The panel's own caption; the chart paints over it.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    // Background of the panel outside the plot area.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor AxesColor() const { return FAxesColor; }
    void SetAxesColor(TColor Value) { FAxesColor = Value; }
    // Background of the plot area and key of the colour encoding; writing it
    // redraws.
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    TAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TAlignment Value) { FTitleAlignment = Value; }
    bool ShowXYPos() const { return FShowXYPos; }
    void SetShowXYPos(bool Value) { FShowXYPos = Value; }
    TXYPosPlace ShowXYPosPlace() const { return FShowXYPosPlace; }
    void SetShowXYPosPlace(TXYPosPlace Value) { FShowXYPosPlace = Value; }
    // printf-style formats of the read-out ("%0.1f"); empty: by magnitude.
    const QString& ShowXPosFmt() const { return FShowXPosFmt; }
    void SetShowXPosFmt(const QString& Value) { FShowXPosFmt = Value; }
    const QString& ShowYPosFmt() const { return FShowYPosFmt; }
    void SetShowYPosFmt(const QString& Value) { FShowYPosFmt = Value; }
    bool ShowXScale() const { return FShowXScale; }
    void SetShowXScale(bool Value) { FShowXScale = Value; }
    bool ShowYScale() const { return FShowYScale; }
    void SetShowYScale(bool Value) { FShowYScale = Value; }
    const TFont& FontLabels() const { return FFontLabels; }
    void SetFontLabels(const TFont& Value) { FFontLabels = Value; }
    const TFont& FontXYPos() const { return FFontXYPos; }
    void SetFontXYPos(const TFont& Value) { FFontXYPos = Value; }
    const TFont& ScaleXFont() const { return FScaleXFont; }
    void SetScaleXFont(const TFont& Value) { FScaleXFont = Value; }
    const TFont& ScaleYFont() const { return FScaleYFont; }
    void SetScaleYFont(const TFont& Value) { FScaleYFont = Value; }
    const QString& ScaleXLabel() const { return FScaleXLabel; }
    void SetScaleXLabel(const QString& Value) { FScaleXLabel = Value; }
    const QString& ScaleYLabel() const { return FScaleYLabel; }
    void SetScaleYLabel(const QString& Value) { FScaleYLabel = Value; }
    TAxisType AxisType() const { return FAxisType; }
    void SetAxisType(TAxisType Value) { FAxisType = Value; }
    // Margins, XMin..YMax, ScaleXTicks, ScaleYTicks and ScaleType come from
    // TChartScales.

    // The events run inside the widget's mouse handling and must not throw.
    TAllowPointMoveEvent OnAllowPointMove;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // The read-out's text for a position in the plot area (without the
    // brackets); unset, the read-out uses ShowXPosFmt and ShowYPosFmt.
    std::function<QString(double X, double Y)> OnPositionText;
    // Runs at the end of every Redraw, after the lines, to add marks of the
    // owner's own (a legend) on the drawing canvas.
    std::function<void(TCanvas& ACanvas)> OnAfterDraw;

    // --- Model --------------------------------------------------------------
    // Attaches the canvas to draw on (pen mode pmNotXor, copy mode
    // cmSrcInvert, "courier new" 8) and optionally rescales sizes and fonts
    // from the size last written to Width and Height to AWidth x AHeight.
    void SetupCanvas(TCanvas* ACanvas, int AWidth, int AHeight, bool AScaleSizes, bool AScaleFonts);
    // The canvas all drawing goes to; a caller may change its pen mode (for
    // instance to pmCopy), which all later drawing then uses.
    TCanvas* Canvas() const { return FDrawCanvas; }
    // The panel's picture as last drawn, at the screen's device pixel ratio.
    const QImage& Buffer() const { return FBuffer; }
    // Draws the whole chart (without the panel's bevels) through a painter
    // in the panel's logical pixels, as vectors: for printing and PDF.
    void PaintTo(QPainter& APainter);

    TChartLine* AddLine(TColor AColor, TPointMarker AMarker, const TBitmap* ABitmap,
                        int AMarkerSize, const TPointVec& AShape);
    // Frees every line and forgets the picked, highlighted and dragged point.
    // Does not repaint.
    void Clear();
    const TChartLineVec& Lines() const { return FLines; }
    // The last mouse position in data units.
    double MouseX() const { return FMouseX; }
    double MouseY() const { return FMouseY; }

    // --- Drawing ------------------------------------------------------------
    // Paint: the panel itself, the drawing size, Redraw. Resize: the drawing
    // size, Redraw. Both run from the widget's events.
    void Paint();
    void Resize();
    // Repaints the whole chart from the model.
    void Redraw();
    // On, a chart that is not shown draws nothing until it is painted: a
    // window being built then draws its chart once, at its first frame, not
    // at every change before it. Off (the default), the buffer is always
    // current.
    void SetDrawWhenShown(bool Value) { FDrawWhenShown = Value; }
    void DrawBackground();
    void DrawXScale();
    void DrawYScale();
    void DrawAxes();
    void DrawTitle();
    // The mouse-position read-out in its corner.
    void PaintReadout(bool AClearOnly);
    QString PositionText(const QString& AXFmt, const QString& AYFmt) const;
    void UpdateReadout();
    const QString& ReadoutText() const { return FReadoutText; }

    // --- Mouse --------------------------------------------------------------
    void MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // The first pickable point within 3 pixels of (X, Y) in each direction,
    // in line order; sets Picked and PickedLine.
    bool PointAt(int X, int Y);
    TChartPoint* Picked() const { return FPicked; }
    TChartLine* PickedLine() const { return FPickedLine; }
    TChartPoint* Highlighted() const { return FHighlighted; }
    bool Dragging() const { return FDragging; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    friend class TChartPoint;
    friend class TChartLine;

    // Gives the back buffer the widget's size, painting the panel itself
    // (background and lowered bevel) when it is made anew.
    void EnsureBuffer(bool AForcePanel);
    bool BufferFits() const;
    void RefreshDrawSize();
    // The background, scales, lines and the owner's drawing on FDrawCanvas.
    void DrawAll();
    void DrawCaptionBitmap(const TChartPoint& APoint, TPoint P, const QString& AText);

    QString FCaption;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvLowered;
    TColor FColor = clWindow;
    TColor FAxesColor = clWindowText;
    TColor FGridColor = clWhite;
    QString FTitle;
    TAlignment FTitleAlignment = taCenter;
    bool FShowXYPos = true;
    TXYPosPlace FShowXYPosPlace = ppBottomLeft;
    QString FShowXPosFmt, FShowYPosFmt;
    bool FShowXScale = true, FShowYScale = true;
    TFont FFontLabels, FFontXYPos, FScaleXFont, FScaleYFont;
    QString FScaleXLabel, FScaleYLabel;
    TAxisType FAxisType = xtQuad1;

    QImage FBuffer;
    TCanvas FCanvas{&FBuffer};
    TCanvas* FDrawCanvas = nullptr;
    bool FPainted = false;
    bool FDrawWhenShown = false;
    int FDesignWidth = 0, FDesignHeight = 0;
    TChartLineVec FLines;
    TChartPoint* FPicked = nullptr;
    TChartLine* FPickedLine = nullptr;
    TChartPoint* FHighlighted = nullptr;
    bool FDragging = false;
    double FMouseX = 0, FMouseY = 0;
    QString FReadoutText;
    TBitmap FCaptionBitmap;
    TBitmap FReadoutBitmap;
};

} // namespace aerolune
