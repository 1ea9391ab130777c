#include "mapwidget.h"

#include "uiseams.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace aerolune;

namespace {

const QColor SeaColour(214, 228, 240);
const QColor LandColour(244, 241, 232);
const QColor CoastColour(120, 140, 160);
const QColor BorderColour(170, 160, 150);
const QColor OwnStationColour(110, 40, 170);
// Above this many pixels per degree the detailed outlines are drawn.
constexpr double DetailScale = 12.0;
// The outlines leave out points closer than this to the point before.
constexpr double MinStepPixels = 0.7;

bool Overlaps(const TOutline& o, const TGeoRect& r) {
    return o.East >= r.West && o.West <= r.East && o.North >= r.South && o.South <= r.North;
}

// The points of a line in pixels, leaving out points closer than
// MinStepPixels to the point before (the last point is always kept).
void ToPixels(const TOutline& l, const TMapView& view, std::vector<QPointF>& out) {
    out.clear();
    const double minStep2 = MinStepPixels * MinStepPixels;
    const std::size_t n = l.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TScreenPoint p = view.ToScreen(l.Points[2 * i], l.Points[2 * i + 1]);
        if (!out.empty() && i + 1 < n) {
            const double dx = p.X - out.back().x(), dy = p.Y - out.back().y();
            if (dx * dx + dy * dy < minStep2) continue;
        }
        out.emplace_back(p.X, p.Y);
    }
}

// Clips a closed ring to the rectangle, one edge after the other
// (Sutherland-Hodgman), so the rasteriser sees no part far outside the view.
// Inside the rectangle the filled area is unchanged.
void ClipRing(std::vector<QPointF>& ring, const QRectF& r, std::vector<QPointF>& work) {
    auto pass = [&](auto inside, auto cross) {
        work.clear();
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const QPointF& a = ring[(i + n - 1) % n];
            const QPointF& b = ring[i];
            const bool ia = inside(a), ib = inside(b);
            if (ib) {
                if (!ia) work.push_back(cross(a, b));
                work.push_back(b);
            } else if (ia) {
                work.push_back(cross(a, b));
            }
        }
        ring.swap(work);
    };
    auto atX = [](double x) {
        return [x](const QPointF& a, const QPointF& b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    auto atY = [](double y) {
        return [y](const QPointF& a, const QPointF& b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    pass([&](const QPointF& p) { return p.x() >= r.left(); }, atX(r.left()));
    if (ring.empty()) return;
    pass([&](const QPointF& p) { return p.x() <= r.right(); }, atX(r.right()));
    if (ring.empty()) return;
    pass([&](const QPointF& p) { return p.y() >= r.top(); }, atY(r.top()));
    if (ring.empty()) return;
    pass([&](const QPointF& p) { return p.y() <= r.bottom(); }, atY(r.bottom()));
}

// The visible lines as one path, in pixels: rings clipped to the view (with a
// small margin), open lines broken where they leave it.
QPainterPath PathOf(const std::vector<TOutline>& lines, const TMapView& view, bool closed) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const TGeoRect visible = view.Visible();
    const QRectF clip(-4, -4, view.Width() + 8, view.Height() + 8);
    std::vector<QPointF> pts, work;
    for (const TOutline& l : lines) {
        if (l.size() < 2 || !Overlaps(l, visible)) continue;
        ToPixels(l, view, pts);
        if (closed) {
            ClipRing(pts, clip, work);
            if (pts.size() < 3) continue;
            path.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
            path.closeSubpath();
            continue;
        }
        // A segment wholly beyond one side of the view is left out.
        auto outcode = [&](const QPointF& p) {
            return (p.x() < clip.left() ? 1 : 0) | (p.x() > clip.right() ? 2 : 0) |
                   (p.y() < clip.top() ? 4 : 0) | (p.y() > clip.bottom() ? 8 : 0);
        };
        bool drawing = false;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            if (outcode(pts[i - 1]) & outcode(pts[i])) {
                drawing = false;
                continue;
            }
            if (!drawing) path.moveTo(pts[i - 1]);
            path.lineTo(pts[i]);
            drawing = true;
        }
    }
    return path;
}

QString Shown(TMapValue v, double stored, UnitSystem u) {
    if (std::isnan(stored)) return QStringLiteral("missing");
    return QString::fromStdString(FormatValue(MapValueQuantity(v), stored, u)) + QChar(' ') +
           QString::fromUtf8(ShownUnit(v, u));
}

QString TickText(double t, double step) {
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return QString::number(t, 'f', decimals);
}

} // namespace

TMapWidget::TMapWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(200, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    FView.SetSize(width(), height());
    FView.WholeWorld();
}

void TMapWidget::SetOutlines(std::shared_ptr<const TWorldOutlines> Outlines) {
    FOutlines = std::move(Outlines);
    FBaseValid = false;
    update();
}

void TMapWidget::SetStations(std::vector<TMapStation> Stations) {
    FStations = std::move(Stations);
    std::vector<TGeoPoint> places;
    places.reserve(FStations.size());
    for (const TMapStation& s : FStations)
        places.push_back({s.Longitude, s.Latitude});
    FIndex.Build(places);
    RecolourStations();
}

void TMapWidget::SetValue(TMapValue Value) {
    FValue = Value;
    RecolourStations();
}

void TMapWidget::RecolourStations() {
    std::vector<double> shown;
    shown.reserve(FStations.size());
    for (const TMapStation& s : FStations)
        shown.push_back(ShownValue(FValue, s.Value(FValue), FUnits));
    FScale = TColourScale::Over(shown);
    FColourIndex.clear();
    FColourIndex.reserve(shown.size());
    for (double v : shown)
        FColourIndex.push_back(std::isnan(v) ? ColourSteps
                                             : static_cast<int>(std::lround(FScale.Fraction(v) *
                                                                            (ColourSteps - 1))));
    FDotsRatio = 0;
    update();
}

// One antialiased picture per colour, so that drawing ten thousand dots is
// copying small images.
void TMapWidget::MakeDots(qreal Ratio) {
    FDots.clear();
    const int side = static_cast<int>(std::ceil(2 * DotRadius + 2));
    for (int k = 0; k <= ColourSteps; ++k) {
        const TRgb c = k == ColourSteps
                           ? TColourScale::MissingColour
                           : FScale.ColourOf(FScale.Low() + (FScale.High() - FScale.Low()) * k /
                                                                 (ColourSteps - 1));
        QImage dot(QSize(side, side) * Ratio, QImage::Format_ARGB32_Premultiplied);
        dot.setDevicePixelRatio(Ratio);
        dot.fill(Qt::transparent);
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(QColor(c.R, c.G, c.B));
        p.drawEllipse(QPointF(side / 2.0, side / 2.0), DotRadius, DotRadius);
        FDots.push_back(std::move(dot));
    }
    FDotsRatio = Ratio;
}

void TMapWidget::SetUnits(UnitSystem Units) {
    FUnits = Units;
    RecolourStations();
}

void TMapWidget::SetHighlight(std::optional<TGeoPoint> Place) {
    FHighlight = Place;
    update();
}

void TMapWidget::ViewChanged() {
    FBaseValid = false;
    update();
    emit viewChanged();
}

void TMapWidget::WholeWorld() {
    FView.WholeWorld();
    ViewChanged();
}

int TMapWidget::StationAt(QPointF Pos) const {
    return FIndex.Nearest(FView.ToGeo(Pos.x(), Pos.y()), PickRadius / FView.Scale());
}

QString TMapWidget::ToolTipFor(int Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= FStations.size()) return {};
    const TMapStation& s = FStations[static_cast<std::size_t>(Index)];
    return QStringLiteral("%1, %2\n%3: %4")
        .arg(FromBytes(s.Station), FromBytes(s.Country), QString::fromUtf8(MapValueName(FValue)),
             Shown(FValue, s.Value(FValue), FUnits));
}

void TMapWidget::DrawOutlines(QPainter& p) {
    p.fillRect(QRectF(0, 0, FView.Width(), FView.Height()), SeaColour);
    if (!FOutlines) return;
    const TOutlineLevel& level = FView.Scale() >= DetailScale ? FOutlines->Detail : FOutlines->Coarse;
    // Outlines shifted across the 180th meridian draw nothing beyond it.
    const TScreenPoint nw = FView.ToScreen(-180, 90), se = FView.ToScreen(180, -90);
    p.setClipRect(QRectF(nw.X, nw.Y, se.X - nw.X, se.Y - nw.Y));
    p.setRenderHint(QPainter::Antialiasing, true);
    // Cosmetic pens: their strokes are not outlined path by path, which keeps
    // a repaint of the detailed outlines quick.
    QPen coast(CoastColour, 1);
    coast.setCosmetic(true);
    p.setPen(coast);
    p.setBrush(LandColour);
    p.drawPath(PathOf(level.Land, FView, true));
    QPen border(BorderColour, 1);
    border.setCosmetic(true);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawPath(PathOf(level.Borders, FView, false));
}

void TMapWidget::DrawStations(QPainter& p) {
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (FDotsRatio != ratio) MakeDots(ratio);
    const double half = std::ceil(2 * DotRadius + 2) / 2.0;
    const double w = FView.Width(), h = FView.Height();
    for (std::size_t i = 0; i < FStations.size(); ++i) {
        const TScreenPoint s = FView.ToScreen(FStations[i].Longitude, FStations[i].Latitude);
        if (s.X < -half || s.Y < -half || s.X > w + half || s.Y > h + half) continue;
        p.drawImage(QPointF(std::round(s.X - half), std::round(s.Y - half)),
                    FDots[static_cast<std::size_t>(FColourIndex[i])]);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // The user's own stations (kept, or opened from a file) stand out as
    // violet diamonds over the coloured dots.
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(OwnStationColour);
    for (const TMapStation& st : FStations) {
        if (st.Region > 0) continue;
        const TScreenPoint s = FView.ToScreen(st.Longitude, st.Latitude);
        const QPointF d[] = {{s.X, s.Y - 7}, {s.X + 7, s.Y}, {s.X, s.Y + 7}, {s.X - 7, s.Y}};
        p.drawPolygon(d, 4);
    }
    if (FHighlight) {
        const TScreenPoint s = FView.ToScreen(FHighlight->Lon, FHighlight->Lat);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 4));
        p.drawEllipse(QPointF(s.X, s.Y), 8, 8);
        p.setPen(QPen(QColor(200, 0, 120), 2));
        p.drawEllipse(QPointF(s.X, s.Y), 8, 8);
    }
}

// The colour scale at the bottom left: the value's name and unit, a bar with
// tick values, and the grey of a missing value.
void TMapWidget::DrawLegend(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm = p.fontMetrics();
    const int barW = 220, barH = 10, pad = 8;
    const QString title = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(MapValueName(FValue)),
                                                       QString::fromUtf8(ShownUnit(FValue, FUnits)));
    const int boxW = std::max(barW + 2 * pad + 20, fm.horizontalAdvance(title) + 2 * pad);
    const int boxH = pad + fm.height() + 4 + barH + 4 + fm.height() + 4 + fm.height() + pad;
    const QRect box(8, static_cast<int>(FView.Height()) - boxH - 8, boxW, boxH);
    p.setPen(QColor(150, 150, 150));
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRect(box);
    p.setPen(Qt::black);
    int y = box.top() + pad;
    p.drawText(box.left() + pad, y + fm.ascent(), title);
    y += fm.height() + 4;
    const int x0 = box.left() + pad + 10;
    QLinearGradient g(x0, 0, x0 + barW, 0);
    for (int k = 0; k <= 20; ++k) {
        const TRgb c = FScale.ColourOf(FScale.Low() + (FScale.High() - FScale.Low()) * k / 20.0);
        g.setColorAt(k / 20.0, QColor(c.R, c.G, c.B));
    }
    p.fillRect(QRect(x0, y, barW, barH), g);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(QRect(x0, y, barW, barH));
    const double span = FScale.High() - FScale.Low();
    for (double t : FScale.Ticks()) {
        const int x = x0 + static_cast<int>(std::lround((t - FScale.Low()) / span * barW));
        p.drawLine(x, y + barH, x, y + barH + 3);
        const QString s = TickText(t, FScale.Step());
        p.drawText(x - fm.horizontalAdvance(s) / 2, y + barH + 4 + fm.ascent(), s);
    }
    y += barH + 4 + fm.height() + 4;
    const TRgb m = TColourScale::MissingColour;
    p.setBrush(QColor(m.R, m.G, m.B));
    p.drawRect(QRect(x0, y + 2, 10, fm.height() - 4));
    p.setPen(Qt::black);
    p.drawText(x0 + 16, y + fm.ascent(), QStringLiteral("missing"));
    const bool own = std::any_of(FStations.begin(), FStations.end(),
                                 [](const TMapStation& st) { return st.Region <= 0; });
    if (own) {
        const int x = x0 + 16 + fm.horizontalAdvance(QStringLiteral("missing")) + 24;
        const double cy = y + fm.height() / 2.0;
        const QPointF d[] = {{x + 5.0, cy - 5}, {x + 10.0, cy}, {x + 5.0, cy + 5}, {x + 0.0, cy}};
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(OwnStationColour);
        p.drawPolygon(d, 4);
        p.setPen(Qt::black);
        p.drawText(x + 16, y + fm.ascent(), QStringLiteral("your own stations"));
    }
}

void TMapWidget::Render(QPainter& Painter, bool UseCache) {
    const qreal ratio = Painter.device() ? Painter.device()->devicePixelRatioF() : 1.0;
    const QSize size(static_cast<int>(FView.Width()), static_cast<int>(FView.Height()));
    if (!UseCache || !FBaseValid || FBase.size() != size * ratio) {
        FBase = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        FBase.setDevicePixelRatio(ratio);
        QPainter base(&FBase);
        DrawOutlines(base);
        FBaseValid = true;
    }
    Painter.drawImage(QPointF(0, 0), FBase);
    DrawStations(Painter);
    DrawLegend(Painter);
    const QString credit = QStringLiteral("Made with Natural Earth.");
    const QFontMetrics fm = Painter.fontMetrics();
    const QRect place(static_cast<int>(FView.Width()) - fm.horizontalAdvance(credit) - 10,
                      static_cast<int>(FView.Height()) - fm.height() - 6,
                      fm.horizontalAdvance(credit) + 8, fm.height() + 2);
    Painter.fillRect(place, QColor(255, 255, 255, 200));
    Painter.setPen(QColor(80, 80, 80));
    Painter.drawText(place, Qt::AlignCenter, credit);
}

QImage TMapWidget::RenderImage() {
    QImage image(static_cast<int>(FView.Width()), static_cast<int>(FView.Height()),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setFont(font());
    Render(p, false);
    return image;
}

void TMapWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Render(p);
}

void TMapWidget::resizeEvent(QResizeEvent*) {
    const bool wasWorld = FView.Scale() <= FView.WorldScale() * 1.0001;
    FView.SetSize(width(), height());
    if (wasWorld) FView.WholeWorld();
    FBaseValid = false;
}

void TMapWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FPressed = true;
    FDragging = false;
    FPressPos = FLastPos = event->position();
}

void TMapWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!FPressed) return;
    const QPointF pos = event->position();
    if (!FDragging && (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        FDragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (FDragging) {
        FView.PanBy(pos.x() - FLastPos.x(), pos.y() - FLastPos.y());
        FLastPos = pos;
        ViewChanged();
    }
}

void TMapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    if (FDragging) {
        FDragging = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    const int i = StationAt(event->position());
    if (i >= 0) emit stationClicked(i);
}

void TMapWidget::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    FView.ZoomAt(event->position().x(), event->position().y(), std::pow(1.25, notches));
    ViewChanged();
    event->accept();
}

bool TMapWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipFor(StationAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
