/*
 * Turns a station's design day into a chart of dry-bulb and wet-bulb temperature over 24 hours.
 * DrawProfileChart resolves the month list's entry to a month, resets the panel, and then converts
 * and adds the hourly values. The legend and the read-out are callbacks handed to the panel, which
 * needs them after the call has returned. PaintProfileChart runs the same drawing on a temporary
 * panel and sends it through a painter, so paper and screen share one drawing path.
 */
#include "profilechart.h"

#include "chartpanel.h"
#include "fixedpoint.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace aerolune {

namespace {
constexpr TColor WetBulbColor = 0xFF0000; // blue
constexpr TColor DryBulbColor = 0x0000FF; // red

// The legend in the top margin, right of the plot's left edge.
void DrawLegend(TChartPanel& c, TCanvas& canvas) {
    canvas.Font = c.FontLabels();
    const int h = canvas.TextHeight(QStringLiteral("X"));
    // The legend stands 3 pixels above the plot, so the top margin must have room for a line of
    // text; DrawProfileChart sets 40.
    const int y = c.PlotRect().Top - h - 3;
    int x = c.PlotRect().Left;
    const TPen kept = canvas.Pen;
    canvas.Brush.Color = c.Color();
    const std::pair<TColor, QString> entries[] = {{DryBulbColor, QStringLiteral("Dry bulb")},
                                                  {WetBulbColor, QStringLiteral("Wet bulb")}};
    for (const auto& [color, text] : entries) {
        canvas.Pen.Color = color;
        canvas.Pen.Width = 2;
        canvas.Pen.Mode = pmCopy;
        canvas.MoveTo(x, y + h / 2);
        canvas.LineTo(x + 16, y + h / 2);
        canvas.TextOut(x + 20, y, text);
        // Steps past a 16-pixel sample, a 4-pixel gap, the text and 12 pixels of space: a text 50
        // wide moves x on by 82.
        x += 20 + canvas.TextWidth(text) + 12;
    }
    canvas.Pen = kept;
}
} // namespace

int ProfileMonth(const TWeather& w, int Choice) {
    int m = Choice;
    if (Choice == HotMonthChoice)
        m = w.HotMonth - 1;
    else if (Choice == ColdMonthChoice)
        m = w.ColdMonth - 1;
    // The station counts its months from 1, so a HotMonth of 7 has become 6 here. The range check
    // also turns an unknown Choice, such as 14, into -1.
    return m >= 0 && m <= 11 ? m : -1;
}

QString ProfileTitle(int Month) {
    if (Month < 0 || Month > 11) return QString();
    return QStringLiteral("2 % design day, ") +
           QString::fromLatin1(MonthNames[static_cast<std::size_t>(Month + 1)]);
}

QString HourText(double Hour) {
    // Rounds to whole minutes before splitting, so 7.999 becomes 480 minutes and reads 08:00, not
    // 07:60.
    const long minutes = std::lround(Hour * 60.0);
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void DrawProfileChart(TChartPanel& c, const TWeather& w, int Choice, UnitSystem Units) {
    const int m = ProfileMonth(w, Choice);
    const QString unit = QString::fromUtf8(UnitLabel(Quantity::Temperature, Units));
    c.Canvas()->Pen.Mode = pmCopy;
    c.Clear();
    c.SetTopMargin(40);
    c.SetTitle(ProfileTitle(m));
    c.SetScaleXLabel(QStringLiteral("Hour"));
    c.SetScaleYLabel(QStringLiteral("Temperature, ") + unit);
    c.OnPositionText = [unit](double x, double y) {
        return HourText(x) + QStringLiteral(", ") + QString::fromStdString(FormatFixed(y, 1)) +
               QStringLiteral(" ") + unit;
    };
    c.OnAfterDraw = [&c](TCanvas& canvas) { DrawLegend(c, canvas); };
    // A hottest or coldest month that is not a month (a missing value) has
    // no profile: the chart stays empty.
    if (m < 0) {
        c.Redraw();
        return;
    }
    TDayProfile DB{}, WB{};
    w.DailyProfile(m, DB, WB);
    // A line the record cannot give (no wet bulb at a station observed
    // without humidity) is left out; the other is drawn.
    const bool hasWet = WB[0] != MissingReal;
    // Hour 0 stands for the whole line in both tests. They must come before the conversion below,
    // which could change the missing marker so that it no longer matched.
    if (DB[0] == MissingReal) {
        c.Redraw();
        return;
    }
    for (std::size_t h = 0; h < 24; ++h) {
        DB[h] = ToDisplay(Quantity::Temperature, DB[h], Units);
        if (hasWet) WB[h] = ToDisplay(Quantity::Temperature, WB[h], Units);
    }

    c.SetScaleYTicks(4);
    TChartLine* wetLine = c.AddLine(WetBulbColor, mkNone, nullptr, 1, TPointVec());
    wetLine->SetPen(psSolid, 2);
    TChartLine* dryLine = c.AddLine(DryBulbColor, mkNone, nullptr, 1, TPointVec());
    dryLine->SetPen(psSolid, 2);
    // Wet bulb does not exceed dry bulb, so the lowest value is looked for in the wet-bulb line
    // when there is one and the highest in the dry-bulb line.
    const TDayProfile& lowest = hasWet ? WB : DB;
    double Lo = *std::min_element(lowest.begin(), lowest.end());
    double Hi = *std::max_element(DB.begin(), DB.end());
    // Hour 24 takes the value of hour 0 (24 % 24), which carries both lines to the right edge.
    for (int h = 0; h <= 24; ++h) {
        const auto i = static_cast<std::size_t>(h % 24);
        if (hasWet) wetLine->AddPoint(h, WB[i]);
        dryLine->AddPoint(h, DB[i]);
    }
    c.SetXRange(0, 24);
    c.AutoScaleY(9, Lo - 5, Hi + 5, -1000);
    c.Redraw();
}

void SetProfileChartFont(TChartPanel& c, const TFont& font) {
    c.SetFontLabels(font);
    c.SetFontXYPos(font);
    c.SetScaleXFont(font);
    c.SetScaleYFont(font);
}

double PaintProfileChart(QPainter& Painter, const QRectF& Box, const TWeather& w, int Choice,
                         UnitSystem Units, QSize Size) {
    TChartPanel c;
    c.resize(Size);
    c.SetWidth(Size.width());
    c.SetHeight(Size.height());
    c.SetLeftMargin(48);
    c.SetRightMargin(20);
    c.SetBottomMargin(44);
    c.SetBevelOuter(bvNone);
    c.SetScaleXTicks(13);
    TFont font;
    font.Name = QStringLiteral("courier new");
    font.Size = 9;
    SetProfileChartFont(c, font);
    c.SetShowXYPos(false);
    DrawProfileChart(c, w, Choice, Units);
    // The smaller ratio keeps the aspect: a 640 by 460 chart in a box of 320 by 460 is scaled by
    // 0.5 and returns a height of 230.
    const double scale = std::min(Box.width() / Size.width(), Box.height() / Size.height());
    Painter.save();
    Painter.translate(Box.topLeft());
    Painter.scale(scale, scale);
    Painter.setClipRect(QRect(QPoint(0, 0), Size));
    c.PaintTo(Painter);
    Painter.restore();
    return Size.height() * scale;
}

} // namespace aerolune
