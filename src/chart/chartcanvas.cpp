/*
 * Draws text, fills, outlined figures and images with the canvas's font, brush and pen, either
 * through a painter it was given or onto a target image. Lines, ellipses, rectangles and polygons
 * meet in DrawFigure, which builds the pen and carries out the pen mode; text and fills go to
 * WithPainter directly, copies by way of Blit. An image can be combined with what it already
 * shows, while through a painter the xor modes are worked out against the fixed colour XorBase.
 * Coordinates are logical pixels, and the image's device pixel ratio turns them into real ones.
 */
#include "chartcanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace aerolune {

// Red is the lowest byte and blue the third: 0x0000FF is pure red, 0xFF0000 pure blue. Higher bits
// are ignored.
QColor ToQColor(TColor C) {
    return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

TColor FromQRgb(QRgb C) {
    return static_cast<TColor>(qRed(C)) | (static_cast<TColor>(qGreen(C)) << 8) |
           (static_cast<TColor>(qBlue(C)) << 16);
}

// A Size of 12 gives 16 pixels, 10 gives 13 (13.33 rounded). Zero or less ends at 1, since Qt
// refuses smaller pixel sizes.
QFont TFont::ToQFont() const {
    QFont f(Name);
    // Sizes are points at 96 pixels per inch, as on the screens the chart was
    // laid out for; a pixel size keeps the layout independent of the display.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(Size * 96.0 / 72.0))));
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    f.setStyleHint(QFont::TypeWriter);
    // Set on the font as well, because SetupPainter's hints are not applied to a painter that was
    // given.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int TCanvas::TextWidth(const QString& AText) const {
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(AText);
}

// The font's line height, whatever the text, so an empty text has a height too.
int TCanvas::TextHeight(const QString&) const {
    return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::SetupPainter(QPainter& P) const {
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setRenderHint(QPainter::TextAntialiasing, false);
    P.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// A given painter gets its state back afterwards, so a translation or pen set in APaint does not
// leak into later drawing. Without one, FTarget must not be null; callers test HasTarget first.
void TCanvas::WithPainter(const std::function<void(QPainter&)>& APaint) {
    if (FPainter != nullptr) {
        FPainter->save();
        APaint(*FPainter);
        FPainter->restore();
        return;
    }
    QPainter p(FTarget);
    SetupPainter(p);
    APaint(p);
}

QRect TCanvas::TargetRect() const {
    // A painter's extent is not known here, so this rectangle is large enough to leave ordinary
    // figures unclipped.
    if (FPainter != nullptr || FTarget == nullptr) return QRect(-100000, -100000, 200000, 200000);
    return QRect(QPoint(0, 0), FTarget->deviceIndependentSize().toSize());
}

void TCanvas::TextOut(int X, int Y, const QString& AText) {
    TextOutRotated(X, Y, AText, 0);
}

void TCanvas::TextOutRotated(int X, int Y, const QString& AText, double AAngle, bool ALight) {
    if (!HasTarget() || AText.isEmpty()) return;
    QFont f = Font.ToQFont();
    if (ALight) f.setWeight(QFont::Light);
    // Measured after the weight is set, so the background box fits the font that is drawn.
    const QFontMetrics fm(f);
    WithPainter([&](QPainter& p) {
        p.translate(X, Y);
        // Qt turns clockwise for positive angles; with the sign flipped, 90 makes the text run
        // upwards from X, Y.
        if (AAngle != 0) p.rotate(-AAngle);
        p.fillRect(QRect(0, 0, fm.horizontalAdvance(AText), fm.height()), ToQColor(Brush.Color));
        p.setFont(f);
        p.setPen(ToQColor(Font.Color));
        // drawText wants the baseline, which lies one ascent below the top of the filled box.
        p.drawText(0, fm.ascent(), AText);
    });
}

// Right and Bottom are exclusive: 0 to 10 fills ten pixels.
void TCanvas::FillRect(const TRect& R) {
    if (!HasTarget()) return;
    WithPainter([&](QPainter& p) {
        p.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top),
                   ToQColor(Brush.Color));
    });
}

namespace {

Qt::PenStyle QtPenStyle(TPenStyle S) {
    switch (S) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
    case psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

} // namespace

// ABox bounds the figure without its pen width. APaint draws in canvas coordinates and finds pen
// and brush already set.
void TCanvas::DrawFigure(QRect ABox, const std::function<void(QPainter&)>& APaint) {
    if (!HasTarget()) return;
    const int w = std::max(1, Pen.Width);
    // Through a painter the pen mode's result over XorBase is painted.
    TColor color = Pen.Color;
    TColor brushColor = Brush.Color;
    if (FPainter != nullptr && Pen.Mode == pmNotXor) {
        // With XorBase white, red 0x0000FF xors to 0xFFFF00 and inverts back to 0x0000FF. The mask
        // drops the high bits that the inversion sets.
        color = ~(color ^ XorBase) & 0xFFFFFF;
        brushColor = ~(brushColor ^ XorBase) & 0xFFFFFF;
    } else if (FPainter != nullptr && Pen.Mode == pmXor) {
        color = (color ^ XorBase) & 0xFFFFFF;
        brushColor = (brushColor ^ XorBase) & 0xFFFFFF;
    }
    QPen pen(ToQColor(color));
    pen.setWidth(w);
    // Thin lines leave out their end pixel (so a polyline touches each vertex
    // once); wide ones end round. Styles other than solid need a thin pen.
    if (w <= 1) {
        pen.setStyle(QtPenStyle(Pen.Style));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setStyle(Pen.Style == psClear ? Qt::NoPen : Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    const QBrush brush(ToQColor(brushColor));

    // The margin leaves room for the pen's width: at width 1 a box 10 wide grows to 16. Clipping
    // keeps the scratch image no larger than the target.
    ABox = ABox.adjusted(-w - 2, -w - 2, w + 2, w + 2).intersected(TargetRect());
    if (ABox.isEmpty()) return;

    if (Pen.Mode == pmCopy || FPainter != nullptr) {
        WithPainter([&](QPainter& p) {
            p.setPen(pen);
            p.setBrush(brush);
            APaint(p);
        });
        return;
    }
    // The scratch image has the target's resolution.
    const double ratio = FTarget->devicePixelRatio();
    QImage scratch(ABox.size() * ratio, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(ratio);
    // White under not-xor and black under xor leave the target as it is, so only the figure's own
    // pixels change it.
    scratch.fill(Pen.Mode == pmNotXor ? Qt::white : Qt::black);
    {
        QPainter p(&scratch);
        SetupPainter(p);
        // Moves the box's corner to the scratch image's origin, so that APaint can keep using
        // canvas coordinates.
        p.translate(-ABox.topLeft());
        p.setPen(pen);
        p.setBrush(brush);
        APaint(p);
    }
    QPainter p(FTarget);
    p.setCompositionMode(Pen.Mode == pmNotXor ? QPainter::RasterOp_NotSourceXorDestination
                                              : QPainter::RasterOp_SourceXorDestination);
    p.drawImage(ABox.topLeft(), scratch);
}

void TCanvas::LineTo(int X, int Y) {
    const QPoint a(FPenPos.X, FPenPos.Y), b(X, Y);
    // The pen moves even when nothing is drawn, so the next line starts from here.
    FPenPos = TPoint{X, Y};
    if (a == b) return;
    // A line running left or up gives a box of negative size, which DrawFigure would drop as empty
    // if it were not normalized.
    DrawFigure(QRect(a, b).normalized(), [&](QPainter& p) { p.drawLine(a, b); });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    // Qt's outline covers one pixel more than the rectangle's width, so X from 0 to 10 becomes
    // width 9 and covers pixels 0 to 9.
    const QRect r(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1);
    DrawFigure(r.normalized(), [&](QPainter& p) { p.drawEllipse(r); });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    const QRect r(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1);
    DrawFigure(r.normalized(), [&](QPainter& p) { p.drawRect(r); });
}

void TCanvas::Polygon(const std::vector<TPoint>& APoints) {
    if (APoints.empty()) return;
    QPolygon poly;
    for (const TPoint& pt : APoints)
        poly << QPoint(pt.X, pt.Y);
    DrawFigure(poly.boundingRect(), [&](QPainter& p) { p.drawPolygon(poly); });
}

void TCanvas::Blit(const QRect& ADest, const QImage& ASource, const QRect& ASrc) {
    if (!HasTarget() || ASource.isNull() || ADest.isEmpty()) return;
    const QImage src = ASource.format() == QImage::Format_RGB32
                           ? ASource
                           : ASource.convertToFormat(QImage::Format_RGB32);
    // The source rectangle is in logical pixels of the source.
    const double ratio = ASource.devicePixelRatio();
    // drawImage takes the source in real pixels: at ratio 2, x 10 and width 20 become 20 and 40.
    const QRectF from(ASrc.x() * ratio, ASrc.y() * ratio, ASrc.width() * ratio,
                      ASrc.height() * ratio);
    WithPainter([&](QPainter& p) {
        // CopyMode counts only on an image; a given painter keeps its own composition mode.
        if (FPainter == nullptr)
            p.setCompositionMode(CopyMode == cmSrcInvert ? QPainter::RasterOp_SourceXorDestination
                                                         : QPainter::CompositionMode_Source);
        p.drawImage(QRectF(ADest), src, from);
    });
}

void TCanvas::Draw(int X, int Y, const TBitmap& ABitmap) {
    Blit(QRect(X, Y, ABitmap.Width(), ABitmap.Height()), ABitmap.Image, ABitmap.Image.rect());
}

void TCanvas::CopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASrc) {
    Blit(QRect(ADest.Left, ADest.Top, ADest.Right - ADest.Left, ADest.Bottom - ADest.Top),
         ASource.Image, QRect(ASrc.Left, ASrc.Top, ASrc.Right - ASrc.Left, ASrc.Bottom - ASrc.Top));
}

TColor TCanvas::Pixel(int X, int Y) const {
    // A painter cannot be read back, so it gives black, as does a point outside the image.
    if (FPainter != nullptr || !HasTarget() || !TargetRect().contains(X, Y)) return clBlack;
    const double ratio = FTarget->devicePixelRatio();
    return FromQRgb(FTarget->pixel(static_cast<int>(X * ratio), static_cast<int>(Y * ratio)));
}

int TBitmap::Width() const {
    // Rounding recovers the size asked for: 101 at ratio 1.25 is stored as 126 pixels, and 100.8
    // rounds to 101.
    return static_cast<int>(std::lround(Image.deviceIndependentSize().width()));
}

int TBitmap::Height() const {
    return static_cast<int>(std::lround(Image.deviceIndependentSize().height()));
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth < 1 || AHeight < 1) {
        Image = QImage();
        return;
    }
    // An unchanged size and ratio keep the picture; any other change starts again with a white
    // one.
    if (Width() == AWidth && Height() == AHeight && Image.devicePixelRatio() == DevicePixelRatio)
        return;
    Image = QImage(QSize(AWidth, AHeight) * DevicePixelRatio, QImage::Format_RGB32);
    Image.setDevicePixelRatio(DevicePixelRatio);
    Image.fill(Qt::white);
}

void TextOutAngle(TCanvas& ACanvas, const QString& AText, int AX, int AY, double AAngle) {
    // Up to one degree either way the text stays level and in its normal weight.
    if (std::fabs(AAngle) <= 1) {
        ACanvas.TextOut(AX, AY, AText);
        return;
    }
    // The design's font is the canvas font turned by whole tenths of a degree
    // in its light weight.
    const double tenths = std::trunc(AAngle * 10);
    ACanvas.TextOutRotated(AX, AY, AText, tenths / 10, true);
}

} // namespace aerolune
