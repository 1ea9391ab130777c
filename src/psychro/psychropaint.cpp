#include "psychropaint.h"

#include "uiseams.h"
#include "weather.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace aerolune {

namespace {

// Layout, in pixels.
constexpr double TitleHeight = 26;
constexpr double LeftMargin = 14;
constexpr double RightMargin = 58;  // humidity numbers and the axis title
constexpr double BottomMargin = 42; // dry-bulb numbers and the axis title
constexpr double NoteHeight = 14;
constexpr double MarkerRadius = 4.5;

QFont ChartFont(double Pixels, bool Bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(static_cast<int>(Pixels));
    f.setBold(Bold);
    return f;
}

QString Q(const std::string& S) {
    return QString::fromUtf8(S.c_str());
}

struct TLineStyle {
    QColor Colour;
    double Width;
    Qt::PenStyle Style;
};

TLineStyle StyleOf(TPsyLineKind Kind) {
    switch (Kind) {
    case TPsyLineKind::lkSaturation:
        return {QColor(20, 60, 150), 2.0, Qt::SolidLine};
    case TPsyLineKind::lkRelHum:
        return {QColor(70, 120, 200), 0.9, Qt::SolidLine};
    case TPsyLineKind::lkWetBulb:
        return {QColor(40, 140, 70), 0.9, Qt::DashLine};
    case TPsyLineKind::lkEnthalpy:
        return {QColor(200, 110, 30), 0.8, Qt::SolidLine};
    case TPsyLineKind::lkVolume:
        return {QColor(140, 90, 170), 0.8, Qt::DotLine};
    }
    return {Qt::black, 1, Qt::SolidLine};
}

QColor GroupColour(TDesignGroup G) {
    static const std::array<QColor, DesignGroupCount> colours = {
        QColor(210, 30, 30),  // cooling
        QColor(20, 150, 60),  // evaporation
        QColor(30, 80, 200),  // dehumidification
        QColor(0, 150, 160),  // humidification
        QColor(120, 40, 160), // heating
        QColor(230, 120, 0),  // hottest month
    };
    return colours[static_cast<std::size_t>(G)];
}

// The marker of a group: circle, triangle, square, diamond, inverted triangle
// and star-like cross.
void PaintMarker(QPainter& P, TDesignGroup G, QPointF C, double R) {
    P.setPen(QPen(GroupColour(G).darker(130), 1.2));
    P.setBrush(GroupColour(G));
    switch (G) {
    case TDesignGroup::dgCooling:
        P.drawEllipse(C, R, R);
        break;
    case TDesignGroup::dgEvaporation:
        P.drawPolygon(QPolygonF({C + QPointF(0, -R * 1.2), C + QPointF(R * 1.1, R * 0.8),
                                 C + QPointF(-R * 1.1, R * 0.8)}));
        break;
    case TDesignGroup::dgDehumidification:
        P.drawRect(QRectF(C.x() - R, C.y() - R, 2 * R, 2 * R));
        break;
    case TDesignGroup::dgHumidification:
        P.drawPolygon(QPolygonF({C + QPointF(0, -R * 1.3), C + QPointF(R * 1.1, 0),
                                 C + QPointF(0, R * 1.3), C + QPointF(-R * 1.1, 0)}));
        break;
    case TDesignGroup::dgHeating:
        P.drawPolygon(QPolygonF({C + QPointF(0, R * 1.2), C + QPointF(R * 1.1, -R * 0.8),
                                 C + QPointF(-R * 1.1, -R * 0.8)}));
        break;
    case TDesignGroup::dgHotMonth:
        P.setPen(QPen(GroupColour(G), 2.2));
        P.drawLine(C + QPointF(-R, -R), C + QPointF(R, R));
        P.drawLine(C + QPointF(-R, R), C + QPointF(R, -R));
        P.drawLine(C + QPointF(0, -R * 1.2), C + QPointF(0, R * 1.2));
        break;
    }
}

QPolygonF ToPixels(const std::vector<TPsyPoint>& Piece, const TPsyMapping& M) {
    QPolygonF poly;
    poly.reserve(static_cast<int>(Piece.size()));
    for (const auto& p : Piece)
        poly << QPointF(M.X(p.DryBulb), M.Y(p.HumRatio));
    return poly;
}

// The label of a line beside its anchor, inside the plot: relative humidity
// where the line leaves the window, wet bulb under the saturation curve,
// enthalpy above it, volume above the dry-air line.
// At the other end of a line the label goes above and left of it.
QRectF LabelRect(const TPsyLine& L, QPointF A, bool OtherEnd, const QFontMetricsF& FM,
                 const QRectF& Plot) {
    const QString text = Q(L.Label);
    const double w = FM.horizontalAdvance(text) + 2, h = FM.height();
    QRectF r(0, 0, w, h);
    if (OtherEnd) r.moveBottomRight(A + QPointF(-3, -2));
    else switch (L.Kind) {
    case TPsyLineKind::lkSaturation:
    case TPsyLineKind::lkRelHum:
        if (A.y() <= Plot.top() + 0.5)
            r.moveTopRight(A + QPointF(-2, 1)); // leaves through the top
        else
            r.moveBottomRight(A + QPointF(-2, -1)); // through the right side
        break;
    case TPsyLineKind::lkWetBulb:
        r.moveTopLeft(A + QPointF(3, 1));
        break;
    case TPsyLineKind::lkEnthalpy:
        r.moveBottomRight(A + QPointF(-3, -2));
        break;
    case TPsyLineKind::lkVolume:
        r.moveBottomLeft(A + QPointF(2, -2));
        break;
    }
    // Kept inside the plot.
    if (r.right() > Plot.right()) r.moveRight(Plot.right() - 1);
    if (r.left() < Plot.left()) r.moveLeft(Plot.left() + 1);
    if (r.top() < Plot.top()) r.moveTop(Plot.top() + 1);
    if (r.bottom() > Plot.bottom()) r.moveBottom(Plot.bottom() - 1);
    return r;
}

bool IsFree(const QRectF& R, const std::vector<QRectF>& Taken) {
    for (const auto& t : Taken)
        if (t.intersects(R)) return false;
    return true;
}

QRectF MarkerBox(QPointF C) {
    return QRectF(C.x() - MarkerRadius, C.y() - MarkerRadius, 2 * MarkerRadius, 2 * MarkerRadius);
}

// Places the tag of a design point inside Bounds, clear of everything in
// Taken: at the first free one of eight spots around its marker; else on
// rings further out in sixteen directions; else at the free spot of the
// whole area nearest to the marker. The second value tells whether the tag
// is away from its marker (and needs a leader line).
std::pair<QRectF, bool> PlaceTag(QPointF C, const QSizeF& S, const std::vector<QRectF>& Taken,
                                 const QRectF& Bounds) {
    const double w = S.width(), h = S.height();
    const auto fits = [&](const QRectF& r) { return Bounds.contains(r) && IsFree(r, Taken); };
    {
        const double d = MarkerRadius + 2;
        const std::array<QPointF, 8> offsets = {
            QPointF(d, -h / 2),         QPointF(-d - w, -h / 2), QPointF(-w / 2, -d - h),
            QPointF(-w / 2, d),         QPointF(d, -d - h),      QPointF(-d - w, -d - h),
            QPointF(d, d),              QPointF(-d - w, d)};
        for (const auto& o : offsets) {
            const QRectF r(C + o, S);
            if (fits(r)) return {r, false};
        }
    }
    constexpr double Pi = 3.14159265358979323846;
    for (int ring = 1; ring <= 6; ++ring) {
        const double d = MarkerRadius + 2 + ring * h;
        for (int k = 0; k < 16; ++k) {
            const double a = k * Pi / 8, cx = std::cos(a), cy = -std::sin(a);
            const double reach = d + std::fabs(cx) * w / 2 + std::fabs(cy) * h / 2;
            QRectF r(QPointF(0, 0), S);
            r.moveCenter(C + QPointF(cx * reach, cy * reach));
            if (fits(r)) return {r, true};
        }
    }
    QRectF best;
    double bestDistance = 0;
    const double step = std::max(2.0, h / 2);
    for (double y = Bounds.top(); y + h <= Bounds.bottom(); y += step)
        for (double x = Bounds.left(); x + w <= Bounds.right(); x += step) {
            const QRectF r(x, y, w, h);
            const QPointF v = r.center() - C;
            const double distance = v.x() * v.x() + v.y() * v.y();
            if ((best.isNull() || distance < bestDistance) && IsFree(r, Taken)) {
                best = r;
                bestDistance = distance;
            }
        }
    if (!best.isNull()) return {best, true};
    return {QRectF(C + QPointF(MarkerRadius + 2, -h / 2), S), false};
}

// The end of a leader line on the tag: the point of its rectangle nearest
// to the marker.
QPointF NearestOnRect(const QRectF& R, QPointF C) {
    return QPointF(std::clamp(C.x(), R.left(), R.right()), std::clamp(C.y(), R.top(), R.bottom()));
}

bool InWindow(const TPsyPoint& P, const TPsyRange& R) {
    return P.DryBulb >= R.TMin && P.DryBulb <= R.TMax && P.HumRatio >= R.WMin &&
           P.HumRatio <= R.WMax;
}

std::size_t OutsideCount(const TPsychroChartData& Data) {
    std::size_t n = 0;
    for (const auto& d : Data.Points)
        if (!InWindow(d.Point, Data.Range)) ++n;
    return n;
}

// The pixel height of the saturation curve at a pixel column, from the
// chart's saturation line; above the plot where the curve has left it.
double SaturationY(const TPsychroChartData& Data, const TPsyMapping& M, double X) {
    std::vector<QPointF> pts;
    for (const auto& l : Data.Lines)
        if (l.Kind == TPsyLineKind::lkSaturation)
            for (const auto& piece : l.Pieces)
                for (const auto& p : piece)
                    pts.emplace_back(M.X(p.DryBulb), M.Y(p.HumRatio));
    if (pts.empty()) return M.Top();
    std::sort(pts.begin(), pts.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    if (X <= pts.front().x()) return pts.front().y();
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (X <= pts[i].x()) {
            const QPointF a = pts[i - 1], b = pts[i];
            const double f = b.x() > a.x() ? (X - a.x()) / (b.x() - a.x()) : 0;
            return a.y() + f * (b.y() - a.y());
        }
    // Right of the curve's last point: it left through the top, or it ends
    // at the right edge of the window.
    return pts.back().y() <= M.Top() + 0.5 ? M.Top() - 1 : pts.back().y();
}

// Room around the inset for its scale numbers (below and right) and its
// title (above).
constexpr double InsetTitle = 14, InsetBelow = 14, InsetRight = 30;

QRectF InsetBox(const QRectF& Inset) {
    return Inset.adjusted(-2, -InsetTitle, InsetRight, InsetBelow);
}

// The line families over a plot: the part above the saturation curve
// (where air cannot be) covered, then the lines, the saturation curve last.
void PaintLines(QPainter& P, const std::vector<TPsyLine>& Lines, const TPsyMapping& M,
                const QRectF& Plot) {
    for (const auto& l : Lines) {
        if (l.Kind != TPsyLineKind::lkSaturation) continue;
        for (const auto& piece : l.Pieces) {
            QPolygonF poly = ToPixels(piece, M);
            poly << QPointF(poly.back().x(), Plot.top() - 1) << QPointF(Plot.left() - 1, Plot.top() - 1)
                 << QPointF(Plot.left() - 1, poly.front().y());
            P.setPen(Qt::NoPen);
            P.setBrush(QColor(250, 250, 252));
            P.drawPolygon(poly);
        }
    }
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& l : Lines) {
            if ((l.Kind == TPsyLineKind::lkSaturation) != (pass == 1)) continue;
            const TLineStyle s = StyleOf(l.Kind);
            P.setPen(QPen(s.Colour, s.Width, s.Style));
            P.setBrush(Qt::NoBrush);
            for (const auto& piece : l.Pieces)
                P.drawPolyline(ToPixels(piece, M));
        }
}

QString PressureText(double P, const TPsyUnits& U) {
    return Q(FormatValue(Quantity::Pressure, P, U.System)) + ' ' +
           QString::fromUtf8(UnitLabel(Quantity::Pressure, U.System));
}

struct TLegendEntry {
    int Group; // a design group, or -1 for a line family
    TPsyLineKind Kind;
    QString Text;
};

// The groups that have points, then the line families.
std::vector<TLegendEntry> LegendEntries(const TPsychroChartData& Data) {
    const TPsyUnits& u = Data.Units;
    std::array<bool, DesignGroupCount> present{};
    for (const auto& d : Data.Points)
        present[static_cast<std::size_t>(d.Group)] = true;
    std::vector<TLegendEntry> entries;
    for (int g = 0; g < DesignGroupCount; ++g)
        if (present[static_cast<std::size_t>(g)])
            entries.push_back({g, TPsyLineKind::lkSaturation,
                               Q(DesignGroupName(static_cast<TDesignGroup>(g)))});
    entries.push_back({-1, TPsyLineKind::lkRelHum, QStringLiteral("Relative humidity, %")});
    entries.push_back(
        {-1, TPsyLineKind::lkWetBulb, QStringLiteral("Wet bulb, ") + QString::fromUtf8(u.TempUnit())});
    entries.push_back({-1, TPsyLineKind::lkEnthalpy,
                       QStringLiteral("Enthalpy, ") + QString::fromUtf8(u.EnthalpyUnit())});
    if (Data.WithVolume)
        entries.push_back({-1, TPsyLineKind::lkVolume,
                           QStringLiteral("Specific volume, ") + QString::fromUtf8(u.VolumeUnit())});
    return entries;
}

QRectF LegendRect(const QRectF& Plot, const std::vector<TLegendEntry>& Entries,
                  const QFontMetricsF& FM) {
    double textWidth = 0;
    for (const auto& e : Entries)
        textWidth = std::max(textWidth, FM.horizontalAdvance(e.Text));
    return QRectF(Plot.left() + 6, Plot.top() + 6, textWidth + 40,
                  (FM.height() + 2) * static_cast<double>(Entries.size()) + 8);
}

} // namespace

void TPsychroChartData::SetStation(const TWeather& W) {
    QString name = FromBytes(W.Station);
    if (!W.ProvState.empty()) name += QStringLiteral(", ") + FromBytes(W.ProvState);
    if (!W.Country.empty()) name += QStringLiteral(", ") + FromBytes(W.Country);
    if (!W.WMONumber.empty()) name += QStringLiteral(" (") + FromBytes(W.WMONumber) + ')';
    const TDesignPointSet set = StationDesignPoints(W);
    Title = name;
    Pressure = set.Pressure;
    Points = set.Points;
    Notes = set.Notes;
    Rebuild();
}

void TPsychroChartData::Rebuild() {
    std::vector<TPsyPoint> states;
    for (const auto& p : Points)
        states.push_back(p.Point);
    Range = FullChart ? FullChartRange(Units) : FitRange(states, Units);
    Lines = BuildPsychroLines(Pressure, Range, Units, WithVolume);
}

QRectF PsychroPlotRect(const QRectF& Area, const TPsychroChartData& Data) {
    // Room for every note: the station's and one per point outside.
    const double notes =
        NoteHeight * static_cast<double>(Data.Notes.size() + OutsideCount(Data) + 1);
    return QRectF(Area.left() + LeftMargin, Area.top() + TitleHeight,
                  std::max(10.0, Area.width() - LeftMargin - RightMargin),
                  std::max(10.0, Area.height() - TitleHeight - BottomMargin - notes));
}

TPsyMapping PsychroMapping(const QRectF& Area, const TPsychroChartData& Data) {
    const QRectF r = PsychroPlotRect(Area, Data);
    return TPsyMapping(Data.Range, r.left(), r.top(), r.width(), r.height());
}

TPsychroLayout LayoutPsychroChart(const QRectF& Area, const TPsychroChartData& Data) {
    TPsychroLayout L;
    L.Plot = PsychroPlotRect(Area, Data);
    L.Mapping = PsychroMapping(Area, Data);
    const TPsyMapping& m = L.Mapping;
    for (const auto& n : Data.Notes)
        L.Notes.push_back(Q(n));
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < Data.Points.size(); ++i) {
        if (InWindow(Data.Points[i].Point, Data.Range)) {
            inside.push_back(i);
        } else {
            L.Outside.push_back(Data.Points[i].Name);
            L.Notes.push_back(Q(Data.Points[i].Name) + QStringLiteral(": outside the chart window"));
        }
    }
    L.Legend = LegendRect(L.Plot, LegendEntries(Data), QFontMetricsF(ChartFont(10)));
    const QFontMetricsF tfm(ChartFont(10, true));
    const auto tagSize = [&](std::size_t i) {
        return QSizeF(tfm.horizontalAdvance(Q(Data.Points[i].Tag)) + 2, tfm.height());
    };
    const auto at = [&](const TPsyMapping& map, std::size_t i) {
        const TPsyPoint& p = Data.Points[i].Point;
        return QPointF(map.X(p.DryBulb), map.Y(p.HumRatio));
    };

    // The winter corner: two or more points in the left half whose markers
    // crowd the dry-air line (within three tag heights of it).
    std::vector<std::size_t> corner;
    for (std::size_t i : inside) {
        const QPointF c = at(m, i);
        if (c.y() > L.Plot.bottom() - 3 * tfm.height() && c.x() < L.Plot.center().x())
            corner.push_back(i);
    }
    if (corner.size() >= 2) {
        std::vector<TPsyPoint> states;
        for (std::size_t i : corner)
            states.push_back(Data.Points[i].Point);
        // The corner's dry bulbs as the fitted window pads them; its humidity
        // ratios from 0 to a finer round value than the whole chart's.
        TPsyRange range = FitRange(states, Data.Units);
        double wHi = 0;
        for (const auto& p : states)
            wHi = std::max(wHi, Data.Units.Hum(p.HumRatio));
        const double wStep = Data.Units.IP() ? 2 : 0.25;
        range.WMax = Data.Units.HumToSI(std::max(wStep, std::ceil(wHi * 1.3 / wStep) * wStep));
        // The largest inset, right of the legend or under it, that stays
        // above the saturation curve (the empty part of the chart).
        for (double f = 0.42; f >= 0.2 && L.Inset.isNull(); f *= 0.9) {
            const QSizeF size(L.Plot.width() * f, L.Plot.height() * f);
            if (size.width() < 120 || size.height() < 70) break;
            const std::array<QPointF, 2> places = {
                QPointF(L.Legend.right() + 14, L.Plot.top() + 6 + InsetTitle),
                QPointF(L.Plot.left() + 8, L.Legend.bottom() + 8 + InsetTitle)};
            for (const QPointF& place : places) {
                const QRectF inset(place, size);
                const QRectF box = InsetBox(inset);
                if (!L.Plot.contains(box)) continue;
                if (SaturationY(Data, m, box.right()) < box.bottom() + 4) continue;
                L.Inset = inset;
                L.InsetMapping = TPsyMapping(range, inset.left(), inset.top(), inset.width(),
                                             inset.height());
                break;
            }
        }
        if (L.Inset.isNull()) corner.clear();
    } else {
        corner.clear();
    }
    const auto inCorner = [&](std::size_t i) {
        return std::find(corner.begin(), corner.end(), i) != corner.end();
    };

    // The main plot: every marker, the legend and the inset are taken; the
    // tags of the points outside the corner go where nothing lies.
    std::vector<QRectF> taken;
    for (std::size_t i : inside)
        taken.push_back(MarkerBox(at(m, i)));
    taken.push_back(L.Legend);
    if (!L.Inset.isNull()) taken.push_back(InsetBox(L.Inset));
    for (std::size_t i : inside) {
        if (inCorner(i)) continue;
        const QPointF c = at(m, i);
        const auto [r, leader] = PlaceTag(c, tagSize(i), taken, L.Plot);
        L.Tags.push_back({i, false, c, r, leader});
        taken.push_back(r);
    }
    // The inset: its own markers and tags.
    std::vector<QRectF> insetTaken;
    for (std::size_t i : corner)
        insetTaken.push_back(MarkerBox(at(L.InsetMapping, i)));
    for (std::size_t i : corner) {
        const QPointF c = at(L.InsetMapping, i);
        const auto [r, leader] = PlaceTag(c, tagSize(i), insetTaken, L.Inset);
        L.Tags.push_back({i, true, c, r, leader});
        insetTaken.push_back(r);
    }
    return L;
}

void PaintPsychroChart(QPainter& P, const QRectF& Area, const TPsychroChartData& Data) {
    P.save();
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setRenderHint(QPainter::TextAntialiasing, true);
    P.fillRect(Area, Qt::white);
    const QRectF plot = PsychroPlotRect(Area, Data);
    const TPsyMapping m = PsychroMapping(Area, Data);
    const TPsyUnits& u = Data.Units;

    // Grid at the scale values.
    const auto tTicks = TemperatureTicks(Data.Range, u, plot.width(), 60);
    const auto wTicks = HumidityTicks(Data.Range, u, plot.height(), 28);
    P.setPen(QPen(QColor(225, 225, 225), 0.8));
    for (double t : tTicks.Values)
        P.drawLine(QPointF(m.X(t), plot.top()), QPointF(m.X(t), plot.bottom()));
    for (double w : wTicks.Values)
        P.drawLine(QPointF(plot.left(), m.Y(w)), QPointF(plot.right(), m.Y(w)));

    P.save();
    P.setClipRect(plot);
    PaintLines(P, Data.Lines, m, plot);
    const TPsychroLayout layout = LayoutPsychroChart(Area, Data);
    const QFont tagFont = ChartFont(10, true);

    // Everything placed so far, which the line labels keep clear of.
    std::vector<QRectF> taken;
    for (const auto& t : layout.Tags)
        if (!t.InInset) {
            taken.push_back(MarkerBox(t.Marker));
            taken.push_back(t.Tag);
        }
    for (const auto& d : Data.Points)
        if (InWindow(d.Point, Data.Range))
            taken.push_back(MarkerBox(QPointF(m.X(d.Point.DryBulb), m.Y(d.Point.HumRatio))));
    const std::vector<TLegendEntry> entries = LegendEntries(Data);
    const QFont legendFont = ChartFont(10);
    const QRectF legend = layout.Legend;
    taken.push_back(legend);
    if (!layout.Inset.isNull()) taken.push_back(InsetBox(layout.Inset));

    // Line labels, each where it overlaps nothing placed before it.
    const QFont small = ChartFont(9.5);
    P.setFont(small);
    const QFontMetricsF fm(small);
    const auto isFree = [&](const QRectF& r) { return IsFree(r, taken); };
    for (const auto& l : Data.Lines) {
        QRectF r = LabelRect(l, QPointF(m.X(l.LabelAt.DryBulb), m.Y(l.LabelAt.HumRatio)), false,
                             fm, plot);
        if (!isFree(r))
            r = LabelRect(l, QPointF(m.X(l.OtherEnd.DryBulb), m.Y(l.OtherEnd.HumRatio)), true, fm,
                          plot);
        if (!isFree(r)) continue;
        taken.push_back(r);
        P.setPen(StyleOf(l.Kind).Colour.darker(120));
        P.drawText(r, Qt::AlignCenter, Q(l.Label));
    }

    // The markers of every point in the window, the hottest month's open
    // cross first so that a point it coincides with shows through it; then
    // the tags (with their leader lines) of those outside the winter corner.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& d : Data.Points)
            if (InWindow(d.Point, Data.Range) && (d.Group == TDesignGroup::dgHotMonth) == (pass == 0))
                PaintMarker(P, d.Group, QPointF(m.X(d.Point.DryBulb), m.Y(d.Point.HumRatio)),
                            MarkerRadius);
    const auto paintTags = [&](bool InInset) {
        P.setFont(tagFont);
        for (const auto& t : layout.Tags) {
            if (t.InInset != InInset) continue;
            const TDesignPoint& d = Data.Points[t.Point];
            if (t.Leader) {
                P.setPen(QPen(GroupColour(d.Group), 0.8));
                P.drawLine(t.Marker, NearestOnRect(t.Tag, t.Marker));
            }
            P.setPen(Qt::NoPen);
            P.setBrush(QColor(255, 255, 255, 200));
            P.drawRect(t.Tag);
            P.setPen(GroupColour(d.Group).darker(140));
            P.drawText(t.Tag, Qt::AlignCenter, Q(d.Tag));
        }
    };
    paintTags(false);

    // The winter corner: the part of the chart it enlarges is framed, and
    // the inset repeats it with its own scales, markers and tags.
    if (!layout.Inset.isNull()) {
        const TPsyMapping& im = layout.InsetMapping;
        const TPsyRange& ir = im.Range();
        const QRectF inset = layout.Inset;
        P.setPen(QPen(QColor(90, 90, 90), 0.8, Qt::DashLine));
        P.setBrush(Qt::NoBrush);
        const QRectF zoomed(QPointF(m.X(ir.TMin), m.Y(ir.WMax)), QPointF(m.X(ir.TMax), m.Y(ir.WMin)));
        P.drawRect(zoomed.intersected(plot));
        P.fillRect(InsetBox(inset), QColor(255, 255, 255, 240));
        P.setPen(QPen(QColor(225, 225, 225), 0.8));
        const auto itTicks = TemperatureTicks(ir, u, inset.width(), 40);
        const auto iwTicks = HumidityTicks(ir, u, inset.height(), 20);
        for (double t : itTicks.Values)
            P.drawLine(QPointF(im.X(t), inset.top()), QPointF(im.X(t), inset.bottom()));
        for (double w : iwTicks.Values)
            P.drawLine(QPointF(inset.left(), im.Y(w)), QPointF(inset.right(), im.Y(w)));
        P.save();
        P.setClipRect(inset);
        PaintLines(P, BuildPsychroLines(Data.Pressure, ir, u, false), im, inset);
        for (const auto& t : layout.Tags)
            if (t.InInset) PaintMarker(P, Data.Points[t.Point].Group, t.Marker, MarkerRadius);
        paintTags(true);
        P.restore();
        P.setPen(QPen(QColor(90, 90, 90), 1));
        P.setBrush(Qt::NoBrush);
        P.drawRect(inset);
        const QFont insetFont = ChartFont(9);
        P.setFont(insetFont);
        const QFontMetricsF ifm(insetFont);
        P.setPen(Qt::black);
        for (std::size_t i = 0; i < itTicks.Values.size(); ++i)
            P.drawText(QRectF(im.X(itTicks.Values[i]) - 20, inset.bottom() + 1, 40, ifm.height()),
                       Qt::AlignHCenter, Q(itTicks.Texts[i]));
        for (std::size_t i = 0; i < iwTicks.Values.size(); ++i)
            P.drawText(QRectF(inset.right() + 3, im.Y(iwTicks.Values[i]) - ifm.height() / 2,
                              InsetRight - 3, ifm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, Q(iwTicks.Texts[i]));
        P.setFont(ChartFont(9, true));
        P.drawText(QRectF(inset.left(), inset.top() - InsetTitle, inset.width(), InsetTitle),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Winter corner, enlarged"));
    }

    // The legend in the top left corner, above the saturation curve.
    {
        const QFontMetricsF lfm(legendFont);
        const double rowH = lfm.height() + 2;
        P.setPen(QPen(QColor(180, 180, 180), 0.8));
        P.setBrush(QColor(255, 255, 255, 235));
        P.drawRect(legend);
        P.setFont(legendFont);
        double y = legend.top() + 4;
        for (const auto& e : entries) {
            const QPointF key(legend.left() + 15, y + rowH / 2);
            if (e.Group >= 0) {
                PaintMarker(P, static_cast<TDesignGroup>(e.Group), key, MarkerRadius);
            } else {
                const TLineStyle s = StyleOf(e.Kind);
                P.setPen(QPen(s.Colour, std::max(1.2, s.Width), s.Style));
                P.drawLine(key - QPointF(10, 0), key + QPointF(10, 0));
            }
            P.setPen(Qt::black);
            P.drawText(QRectF(legend.left() + 30, y, legend.width() - 32, rowH),
                       Qt::AlignVCenter | Qt::AlignLeft, e.Text);
            y += rowH;
        }
    }
    P.restore(); // clip

    // Frame, scales and titles.
    P.setPen(QPen(Qt::black, 1));
    P.setBrush(Qt::NoBrush);
    P.drawRect(plot);
    const QFont scaleFont = ChartFont(10.5);
    P.setFont(scaleFont);
    const QFontMetricsF sfm(scaleFont);
    for (std::size_t i = 0; i < tTicks.Values.size(); ++i) {
        const double x = m.X(tTicks.Values[i]);
        P.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        P.drawText(QRectF(x - 30, plot.bottom() + 5, 60, sfm.height()), Qt::AlignHCenter,
                   Q(tTicks.Texts[i]));
    }
    for (std::size_t i = 0; i < wTicks.Values.size(); ++i) {
        const double y = m.Y(wTicks.Values[i]);
        P.drawLine(QPointF(plot.right(), y), QPointF(plot.right() + 4, y));
        P.drawText(QRectF(plot.right() + 6, y - sfm.height() / 2, 40, sfm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, Q(wTicks.Texts[i]));
    }
    P.drawText(QRectF(plot.left(), plot.bottom() + 5 + sfm.height(), plot.width(), sfm.height() + 2),
               Qt::AlignHCenter,
               QStringLiteral("Dry bulb, ") + QString::fromUtf8(u.TempUnit()));
    P.save();
    P.translate(Area.right() - 8, plot.center().y());
    P.rotate(-90);
    P.drawText(QRectF(-plot.height() / 2, -sfm.height(), plot.height(), sfm.height() + 2),
               Qt::AlignHCenter,
               QStringLiteral("Humidity ratio, ") + QString::fromUtf8(u.HumUnit()));
    P.restore();

    P.setFont(ChartFont(13, true));
    P.drawText(QRectF(Area.left() + LeftMargin, Area.top() + 2, Area.width() - LeftMargin - 8,
                      TitleHeight - 4),
               Qt::AlignLeft | Qt::AlignVCenter,
               Data.Title + QStringLiteral("  \u2014  ") + PressureText(Data.Pressure, u));

    // Notes: points left out, values taken in place of missing ones.
    P.setFont(ChartFont(10));
    double y = plot.bottom() + BottomMargin;
    P.setPen(QColor(90, 90, 90));
    for (const auto& n : layout.Notes) {
        if (y + NoteHeight > Area.bottom() + 0.5) break;
        P.drawText(QRectF(plot.left(), y, Area.width() - LeftMargin, NoteHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, n);
        y += NoteHeight;
    }
    P.restore();
}

bool SavePsychroPng(const TPsychroChartData& Data, const QString& FileName, const QSize& Size) {
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintPsychroChart(p, QRectF(QPointF(0, 0), QSizeF(Size)), Data);
    }
    return image.save(FileName, "PNG");
}

bool SavePsychroSvg(const TPsychroChartData& Data, const QString& FileName, const QSize& Size) {
    // QSvgGenerator reports no write errors: try the file first.
    {
        QFile probe(FileName);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    }
    QSvgGenerator svg;
    svg.setFileName(FileName);
    svg.setSize(Size);
    svg.setViewBox(QRect(QPoint(0, 0), Size));
    svg.setResolution(96); // one drawing unit is one CSS pixel
    svg.setTitle(Data.Title);
    svg.setDescription(QStringLiteral("Psychrometric chart"));
    QPainter p;
    if (!p.begin(&svg)) return false;
    PaintPsychroChart(p, QRectF(QPointF(0, 0), QSizeF(Size)), Data);
    return p.end();
}

} // namespace aerolune
