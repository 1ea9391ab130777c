#include "appstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <memory>
#include <optional>
#include <utility>

namespace aerolune {

namespace {

class TLazyIconEngine : public QIconEngine {
  public:
    // Copies of the engine (QIcon detaches) share what it makes.
    struct TShared {
        std::function<QIcon()> Make;
        std::optional<QIcon> Icon;
    };
    explicit TLazyIconEngine(std::shared_ptr<TShared> Shared) : FShared(std::move(Shared)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // Asked at a device pixel ratio, QIcon asks the engine for a pixmap of
    // the size in device pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("aerolune-lazy"); }
    QIconEngine* clone() const override { return new TLazyIconEngine(FShared); }

  private:
    const QIcon& Icon() {
        if (!FShared->Icon) FShared->Icon = std::exchange(FShared->Make, nullptr)();
        return *FShared->Icon;
    }

    std::shared_ptr<TShared> FShared;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> Make) {
    auto shared = std::make_shared<TLazyIconEngine::TShared>();
    shared->Make = std::move(Make);
    return QIcon(new TLazyIconEngine(std::move(shared)));
}

TAppStyle::TAppStyle(const QString& Key) : QProxyStyle(Key) {}

QIcon TAppStyle::standardIcon(StandardPixmap Which, const QStyleOption* Option,
                              const QWidget* Widget) const {
    if (Which != SP_ToolBarHorizontalExtensionButton && Which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(Which, Option, Widget);
    // The buttons pass a plain option (the arrow's direction follows the
    // layout direction it gives), kept as it is; the widget may be gone by
    // the time the icon is drawn.
    std::optional<QStyleOption> option;
    if (Option != nullptr) option = *Option;
    QPointer<const QWidget> widget(Widget);
    QPointer<const QProxyStyle> self(this);
    return LazyIcon([Which, option, widget, self] {
        if (!self) return QIcon();
        return self->baseStyle()->standardIcon(Which, option ? &*option : nullptr, widget.data());
    });
}

} // namespace aerolune
