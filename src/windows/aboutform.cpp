#include "aboutform.h"

#include "uiseams.h"
#include "verinfo.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace {

const char* const ByLineText = "A climatic design conditions viewer by Quorvane";
const char* const CopyrightText = "Copyright \u00A9 2026 Quorvane. All rights reserved.";

// A bevel that draws only its top edge: a shadow line over a highlight line.
class TTopLineBevel : public QFrame {
  public:
    using QFrame::QFrame;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMargin(0);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Labels size themselves to their text, so the rest of the form stays free.
void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent, const std::string& exeName)
    : QDialog(parent), FExeName(exeName) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(352, 156);

    QFont base = font();
    base.setFamilies({QStringLiteral("MS Sans Serif"), base.family()});
    base.setStyleHint(QFont::SansSerif);
    base.setPointSize(8);
    setFont(base);

    emblemImage = new QLabel(this);
    emblemImage->setObjectName(QStringLiteral("emblemImage"));
    emblemImage->setGeometry(8, 8, 33, 33);
    emblemImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    emblemImage->setPixmap(Emblem());

    nameLabel = MakeLabel(this, "nameLabel", QStringLiteral("Editor"), 56, 16);
    QFont large = base;
    large.setPixelSize(19);
    nameLabel->setFont(large);
    nameLabel->adjustSize();
    // Until the version block is read, and where it cannot be, the version
    // the program was built as.
    versionLabel =
        MakeLabel(this, "versionLabel",
                  QStringLiteral("Version: ") + QString::fromLatin1(AEROLUNE_VERSION), 8, 53);
    byLineLabel = MakeLabel(this, "byLineLabel", QString::fromUtf8(ByLineText), 8, 88);
    copyrightLabel = MakeLabel(this, "copyrightLabel", QString::fromUtf8(CopyrightText), 8, 104);

    bottomBevel = new TTopLineBevel(this);
    bottomBevel->setObjectName(QStringLiteral("bottomBevel"));
    bottomBevel->setGeometry(0, height() - 32, width(), 32);
    // A window manager may draw no close box on a tool window: the box
    // closes from its own button too (Enter and Escape as well).
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    closeButton->adjustSize();
    closeButton->move(width() - 8 - closeButton->width(),
                      height() - 16 - closeButton->height() / 2 + 1);
    connect(closeButton, &QPushButton::clicked, this, &TAboutForm::close);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // A click on a label or the picture is theirs: it never reaches the form.
    for (QWidget* child : {static_cast<QWidget*>(emblemImage), static_cast<QWidget*>(nameLabel),
                           static_cast<QWidget*>(versionLabel), static_cast<QWidget*>(byLineLabel),
                           static_cast<QWidget*>(copyrightLabel)})
        child->installEventFilter(this);

    aerolune::RunCommand(nullptr, [this] { FillLabels(); });
}

void TAboutForm::FillLabels() {
    SetLabelText(nameLabel, aerolune::FromBytes(aerolune::ProductNameOf(FExeName)));
    SetLabelText(versionLabel,
                 QStringLiteral("Version: ") + aerolune::FromBytes(aerolune::VersionOf(FExeName)));
    SetLabelText(byLineLabel, QString::fromUtf8(ByLineText));
    SetLabelText(copyrightLabel, QString::fromUtf8(CopyrightText));
}

void TAboutForm::FreeAreaClick() {
    close();
}

bool TAboutForm::OnFreeArea(QMouseEvent* e) const {
    // Clicks on a label or the picture reach the form too (labels do not take
    // them), so only a point that no child covers counts as the form itself.
    const QPoint at = e->position().toPoint();
    return rect().contains(at) && childAt(at) == nullptr;
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        FPressed = false;
        return true;
    default:
        return QDialog::eventFilter(watched, e);
    }
}

void TAboutForm::mousePressEvent(QMouseEvent* e) {
    FPressed = e->button() == Qt::LeftButton && OnFreeArea(e);
    QDialog::mousePressEvent(e);
}

void TAboutForm::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasPressed = FPressed;
    FPressed = false;
    QDialog::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && wasPressed && OnFreeArea(e)) FreeAreaClick();
}

QPixmap TAboutForm::Emblem() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky: a rounded square shading from deep to light blue.
    QLinearGradient sky(0, 0, 0, 32);
    sky.setColorAt(0.0, QColor(28, 84, 160));
    sky.setColorAt(1.0, QColor(110, 175, 230));
    p.setPen(QPen(QColor(20, 55, 110), 1));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);

    // Cloud, upper right.
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(16, 9, 8, 8));
    cloud.addEllipse(QRectF(19.5, 5, 9, 9));
    cloud.addEllipse(QRectF(24, 9, 6.5, 7));
    cloud.addRoundedRect(QRectF(16, 12, 14.5, 5), 2.5, 2.5);
    p.setPen(QPen(QColor(200, 215, 235), 0.8));
    p.setBrush(QColor(250, 252, 255));
    p.drawPath(cloud.simplified());

    // Thermometer, left: a white tube with a red column and bulb.
    p.setPen(QPen(QColor(40, 40, 60), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6.5, 4.5, 6, 19), 3, 3);
    p.drawEllipse(QRectF(4.5, 19.5, 10, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 32, 32));
    p.drawRect(QRectF(8.5, 11, 2, 12));
    p.drawEllipse(QRectF(6.5, 21.5, 6, 6));
    // Scale marks.
    p.setPen(QPen(QColor(40, 40, 60), 1));
    for (int y = 8; y <= 17; y += 3)
        p.drawLine(QPointF(13, y + 0.5), QPointF(15, y + 0.5));
    p.end();
    return pixmap;
}
