// A small drawing surface in the manner of the chart's design: a pen with a
// pen mode, a brush, a font and a copy mode over a QImage. Pen and brush
// figures honour the pen mode (pmNotXor draws so that drawing the same figure
// again restores every pixel), bitmaps are copied with the copy mode
// (cmSrcInvert xors), text and FillRect always paint plainly. Nothing is
// antialiased.
//
// Coordinates are logical pixels. An image with a device pixel ratio above 1
// (a high-density screen) is drawn at its full resolution. A canvas may
// instead draw through a painter (SetPainter), for vector output such as a
// PDF page: there every figure is painted plainly in the colour the pen mode
// would give over XorBase, and bitmaps are copied.
#pragma once

#include "charttypes.h"

#include <QImage>
#include <QString>

#include <functional>

class QFont;
class QPainter;

namespace aerolune {

enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
// pmCopy paints the pen colour; pmNotXor paints not(pen xor screen); pmXor
// paints pen xor screen.
enum TPenMode : std::uint8_t { pmCopy, pmNotXor, pmXor };
// cmSrcCopy copies a bitmap; cmSrcInvert xors it onto the screen.
enum TCopyMode : std::uint8_t { cmSrcCopy, cmSrcInvert };

QColor ToQColor(TColor C);
TColor FromQRgb(QRgb C);

struct TFont {
    QString Name = QStringLiteral("courier new");
    int Size = 8; // points at 96 pixels per inch
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    QFont ToQFont() const;
    friend bool operator==(const TFont&, const TFont&) = default;
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
    TPenMode Mode = pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
};

class TBitmap;

class TCanvas {
  public:
    explicit TCanvas(QImage* ATarget = nullptr) : FTarget(ATarget) {}
    void SetTarget(QImage* ATarget) { FTarget = ATarget; }
    QImage* Target() const { return FTarget; }
    // Draws through an open painter instead of the target image (nullptr
    // goes back to the image).
    void SetPainter(QPainter* APainter) { FPainter = APainter; }
    // The colour the xor pen modes are meant to combine with, for a painter.
    TColor XorBase = clWhite;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    int TextWidth(const QString& AText) const;
    int TextHeight(const QString& AText) const;
    // Writes the text with its cell's top-left corner at (X, Y), the cell
    // filled with the brush colour.
    void TextOut(int X, int Y, const QString& AText);
    // The same, turned by AAngle degrees counter-clockwise about (X, Y),
    // optionally in the light weight of the font.
    void TextOutRotated(int X, int Y, const QString& AText, double AAngle, bool ALight = false);
    // Fills the rectangle, right and bottom edges excluded, with the brush.
    void FillRect(const TRect& R);

    void MoveTo(int X, int Y) { FPenPos = TPoint{X, Y}; }
    // A line from the pen position to (X, Y), the end pixel excluded for a
    // thin pen; the pen position moves there.
    void LineTo(int X, int Y);
    // Figures in the box (X1, Y1)-(X2, Y2), right and bottom edges excluded,
    // outlined with the pen and filled with the brush.
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Polygon(const std::vector<TPoint>& APoints);

    // Copies the whole bitmap with its top-left corner at (X, Y), or a part of
    // it into a rectangle, with the copy mode.
    void Draw(int X, int Y, const TBitmap& ABitmap);
    void CopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASrc);

    TColor Pixel(int X, int Y) const;

  private:
    bool HasTarget() const {
        return FPainter != nullptr || (FTarget != nullptr && !FTarget->isNull());
    }
    // Runs APaint with a painter on the target: the outside painter (its
    // state kept) or a new one on the image.
    void WithPainter(const std::function<void(QPainter&)>& APaint);
    // The target's rectangle in logical pixels.
    QRect TargetRect() const;
    // Paints one figure in the pen mode: drawn plainly into a scratch image
    // that starts in the mode's neutral colour, then combined with the target
    // by the matching raster operation, so each pixel is touched once.
    void DrawFigure(QRect ABox, const std::function<void(QPainter&)>& APaint);
    void SetupPainter(QPainter& P) const;
    void Blit(const QRect& ADest, const QImage& ASource, const QRect& ASrc);

    QImage* FTarget;
    QPainter* FPainter = nullptr;
    TPoint FPenPos;
};

// An off-screen picture with its own canvas.
class TBitmap {
  public:
    TBitmap() : Canvas(&Image) {}
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Sizes in logical pixels.
    int Width() const;
    int Height() const;
    // A new white picture of the size (nothing when either side is below 1),
    // DevicePixelRatio device pixels to the logical one.
    void SetSize(int AWidth, int AHeight);
    double DevicePixelRatio = 1;

    QImage Image;
    TCanvas Canvas;
};

// Writes text rotated by AAngle degrees counter-clockwise, in a light
// variant of the canvas font; angles up to 1 degree write plain text.
void TextOutAngle(TCanvas& ACanvas, const QString& AText, int AX, int AY, double AAngle);

} // namespace aerolune
