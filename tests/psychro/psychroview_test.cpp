// The chart view offscreen: what the saved PNG and SVG hold, the hover
// read-out, the window choice and a file that cannot be written.

#include "psychrofixture.h"
#include "psychroview.h"
#include "uiseams.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace aerolune;

namespace {

class PsychroView : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSeams();
        Seams().showError = [this](QWidget*, const QString& m) { Errors << m; };
        ASSERT_TRUE(Dir.isValid());
        View.SetStation(RecordWithGaps());
    }
    void TearDown() override { ResetSeams(); }

    const TDesignPoint& Point(const std::string& Tag) const {
        for (const auto& p : View.Chart->Data().Points)
            if (p.Tag == Tag) return p;
        throw std::runtime_error("no point " + Tag);
    }

    QTemporaryDir Dir;
    QStringList Errors;
    TPsychroView View;
};

// The saved image has the export size, and the marker of a design point sits
// at the pixel the mapping gives for its state.
TEST_F(PsychroView, PngMarkersWhereTheMappingPutsThem) {
    const QString file = Dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(View.SaveChart(file));
    QImage image(file);
    ASSERT_EQ(image.size(), QSize(TPsychroView::ExportWidth, TPsychroView::ExportHeight));
    const TPsyMapping m =
        PsychroMapping(QRectF(0, 0, image.width(), image.height()), View.Chart->Data());
    struct TCase {
        const char* Tag;
        QColor Fill;
    };
    for (const auto& c : {TCase{"C0.4", QColor(210, 30, 30)}, TCase{"D1", QColor(30, 80, 200)},
                          TCase{"H99", QColor(120, 40, 160)}}) {
        const TPsyPoint p = Point(c.Tag).Point;
        const QColor px = image.pixelColor(static_cast<int>(std::lround(m.X(p.DryBulb))),
                                           static_cast<int>(std::lround(m.Y(p.HumRatio))));
        EXPECT_NEAR(px.red(), c.Fill.red(), 30) << c.Tag;
        EXPECT_NEAR(px.green(), c.Fill.green(), 30) << c.Tag;
        EXPECT_NEAR(px.blue(), c.Fill.blue(), 30) << c.Tag;
    }
}

TEST_F(PsychroView, SvgHoldsTheChartAsText) {
    const QString file = Dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(View.SaveChart(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    QXmlStreamReader xml(svg);
    int elements = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(elements, 100);
    for (const QString& text :
         {QStringLiteral("Testville, Testland (999999)"), QStringLiteral("Dry bulb, \u00B0C"),
          QStringLiteral("Humidity ratio, g/kg"), QStringLiteral("C0.4"),
          QStringLiteral("Cooling 2 %: value missing, point left out"),
          QStringLiteral("Cooling DB / MCWB")})
        EXPECT_TRUE(svg.contains(text.toHtmlEscaped()) || svg.contains(text))
            << text.toStdString();
}

TEST_F(PsychroView, UnwritableFileIsAnErrorForBothFormats) {
    for (const char* name : {"missing/chart.png", "missing/chart.svg"}) {
        Errors.clear();
        EXPECT_FALSE(View.SaveChart(Dir.filePath(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(Errors.size(), 1) << name;
    }
    EXPECT_FALSE(QDir(Dir.filePath(QStringLiteral("missing"))).exists());
}

TEST_F(PsychroView, SaveCommandsAskForTheName) {
    QStringList asked;
    View.SaveFileName = [&](QWidget*, const QString&, const QString& suffix) {
        asked << suffix;
        return suffix == QStringLiteral("png") ? Dir.filePath(QStringLiteral("a.png")) : QString();
    };
    View.SavePngButton->click();
    View.SaveSvgButton->click(); // cancelled
    EXPECT_EQ(asked, (QStringList{QStringLiteral("png"), QStringLiteral("svg")}));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("a.png"))));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("a.svg"))));
    EXPECT_TRUE(Errors.isEmpty());
}

// The read-out follows the pointer through the mapping, is empty off the
// plot and above saturation, and follows the units.
TEST_F(PsychroView, HoverReadOut) {
    View.Chart->resize(900, 600);
    const TPsyMapping m = PsychroMapping(QRectF(View.Chart->rect()), View.Chart->Data());
    const QPointF at(m.X(20), m.Y(0.0073));
    const QString si = View.Chart->ReadOutAt(at);
    EXPECT_TRUE(si.startsWith(QStringLiteral("Dry bulb 20.0 \u00B0C  Humidity ratio 7.3 g/kg")))
        << si.toStdString();
    EXPECT_TRUE(View.Chart->ReadOutAt(QPointF(m.Left() - 5, at.y())).isEmpty());
    EXPECT_TRUE(View.Chart->ReadOutAt(QPointF(m.X(m.Range().TMin + 0.5), m.Top() + 2)).isEmpty());
    View.UnitsBox->setCurrentIndex(1);
    EXPECT_TRUE(View.Chart->Data().Units.IP());
    const TPsyMapping ip = PsychroMapping(QRectF(View.Chart->rect()), View.Chart->Data());
    EXPECT_TRUE(View.Chart->ReadOutAt(QPointF(ip.X(20), ip.Y(0.0073)))
                    .startsWith(QStringLiteral("Dry bulb 68.0 \u00B0F")));
}

TEST_F(PsychroView, WindowChoiceAndVolumeLines) {
    const TPsyRange fitted = View.Chart->Data().Range;
    EXPECT_EQ(fitted.TMin, -15);
    View.FullButton->click();
    EXPECT_EQ(View.Chart->Data().Range.TMin, -10);
    EXPECT_EQ(View.Chart->Data().Range.WMax, 0.030);
    View.FitButton->click();
    EXPECT_EQ(View.Chart->Data().Range.TMin, fitted.TMin);
    const auto volumes = [&] {
        int n = 0;
        for (const auto& l : View.Chart->Data().Lines)
            n += l.Kind == TPsyLineKind::lkVolume;
        return n;
    };
    EXPECT_GT(volumes(), 0);
    View.VolumeBox->click();
    EXPECT_EQ(volumes(), 0);
}

} // namespace

// Tags on a crowded chart: a cluster of nearly equal states, and a cold,
// dry corner. Placeholder states, not climate data.
namespace {

TPsychroChartData CrowdedChart(bool Full) {
    TPsychroChartData d;
    d.Title = QStringLiteral("Crowded");
    d.FullChart = Full;
    d.Notes = {"Cooling 2 %: value missing, point left out"};
    const auto add = [&](TDesignGroup g, const std::string& tag, double t, double w) {
        d.Points.push_back({g, "Point " + tag, tag, {t, w}});
    };
    const TDesignGroup groups[] = {TDesignGroup::dgCooling, TDesignGroup::dgEvaporation,
                                   TDesignGroup::dgDehumidification, TDesignGroup::dgHotMonth};
    for (int i = 0; i < 12; ++i)
        add(groups[i % 4], "K" + std::to_string(i), 30 + 0.1 * (i % 3), 0.015 + 0.0001 * i);
    add(TDesignGroup::dgHeating, "H99.6", -28, 0.00024);
    add(TDesignGroup::dgHeating, "H99", -24, 0.00031);
    add(TDesignGroup::dgHumidification, "Hu99.6", -27, 0.00024);
    add(TDesignGroup::dgHumidification, "Hu99", -23.5, 0.00031);
    d.Rebuild();
    return d;
}

QRectF MarkerRect(QPointF c) {
    return QRectF(c - QPointF(4.5, 4.5), QSizeF(9, 9));
}

} // namespace

TEST(PsychroLayout, NoTagOverlapsAnotherTagOrAMarker) {
    for (bool full : {false, true})
        for (const QSizeF size : {QSizeF(1200, 800), QSizeF(900, 600), QSizeF(560, 380)}) {
            SCOPED_TRACE(std::string(full ? "full " : "fitted ") + std::to_string(size.width()));
            const TPsychroChartData d = CrowdedChart(full);
            const TPsychroLayout l = LayoutPsychroChart(QRectF(QPointF(0, 0), size), d);
            // Every point in the window has one tag.
            EXPECT_EQ(l.Tags.size() + l.Outside.size(), d.Points.size());
            for (std::size_t i = 0; i < l.Tags.size(); ++i) {
                const TPsyTagPlace& a = l.Tags[i];
                EXPECT_TRUE((a.InInset ? l.Inset : l.Plot).contains(a.Tag)) << d.Points[a.Point].Tag;
                if (!a.InInset && !l.Inset.isNull()) {
                    EXPECT_FALSE(a.Tag.intersects(l.Inset));
                }
                for (std::size_t j = 0; j < l.Tags.size(); ++j) {
                    const TPsyTagPlace& b = l.Tags[j];
                    if (i != j) {
                        EXPECT_FALSE(a.Tag.intersects(b.Tag))
                            << d.Points[a.Point].Tag << " on " << d.Points[b.Point].Tag;
                    }
                    if (a.InInset == b.InInset) {
                        EXPECT_FALSE(a.Tag.intersects(MarkerRect(b.Marker)))
                            << d.Points[a.Point].Tag << " on the marker of " << d.Points[b.Point].Tag;
                    }
                }
                // A tag away from its marker is joined to it.
                const QRectF near = MarkerRect(a.Marker).adjusted(-4, -4, 4, 4);
                if (!a.Tag.intersects(near)) {
                    EXPECT_TRUE(a.Leader) << d.Points[a.Point].Tag;
                }
            }
        }
}

TEST(PsychroLayout, ColdCornerGetsAnInsetAndEveryPointOutsideIsListed) {
    const TPsychroChartData fitted = CrowdedChart(false);
    const TPsychroLayout l = LayoutPsychroChart(QRectF(0, 0, 900, 600), fitted);
    ASSERT_FALSE(l.Inset.isNull());
    EXPECT_FALSE(l.Inset.intersects(l.Legend));
    int inInset = 0;
    for (const auto& t : l.Tags) {
        const bool cold = fitted.Points[t.Point].Point.DryBulb < 0;
        EXPECT_EQ(t.InInset, cold) << fitted.Points[t.Point].Tag;
        inInset += t.InInset;
    }
    EXPECT_EQ(inInset, 4);
    // The inset is enlarged: its cold points lie well apart.
    for (const auto& a : l.Tags)
        for (const auto& b : l.Tags)
            if (a.InInset && b.InInset && a.Point != b.Point) {
                EXPECT_GT(QLineF(a.Marker, b.Marker).length(), 12);
            }

    // On the full chart (from -10 degC) the four cold points are outside:
    // each is named in a note under the chart, after the station's note.
    const TPsychroChartData full = CrowdedChart(true);
    const TPsychroLayout lf = LayoutPsychroChart(QRectF(0, 0, 900, 600), full);
    EXPECT_TRUE(lf.Inset.isNull());
    EXPECT_EQ(lf.Outside,
              (std::vector<std::string>{"Point H99.6", "Point H99", "Point Hu99.6", "Point Hu99"}));
    ASSERT_EQ(lf.Notes.size(), 5u);
    QBuffer svg;
    {
        QSvgGenerator gen;
        gen.setOutputDevice(&svg);
        gen.setSize(QSize(900, 600));
        QPainter p(&gen);
        PaintPsychroChart(p, QRectF(0, 0, 900, 600), full);
    }
    const QString text = QString::fromUtf8(svg.data());
    for (const QString& note : lf.Notes)
        EXPECT_TRUE(text.contains(note.toHtmlEscaped())) << note.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Point Hu99: outside the chart window")));
}
