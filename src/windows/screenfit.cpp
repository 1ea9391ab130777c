#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace aerolune {

QRect FitIntoArea(const QRect& Frame, const QSize& MinimumSize, const QRect& Available) {
    if (!Available.isValid()) return Frame;
    QRect r = Frame;
    r.setWidth(std::max(std::min(r.width(), Available.width()), MinimumSize.width()));
    r.setHeight(std::max(std::min(r.height(), Available.height()), MinimumSize.height()));
    // Right and bottom edges first, so that the top left corner wins when
    // the window is larger than the area.
    if (r.right() > Available.right()) r.moveRight(Available.right());
    if (r.bottom() > Available.bottom()) r.moveBottom(Available.bottom());
    if (r.left() < Available.left()) r.moveLeft(Available.left());
    if (r.top() < Available.top()) r.moveTop(Available.top());
    return r;
}

void FitIntoScreen(QWidget& Window) {
    const QScreen* screen = Window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The window's own size and place; its frame (title bar, borders) is
    // not known before it is shown, so a margin is left for it.
    constexpr int FrameMargin = 32;
    const QRect available = screen->availableGeometry().adjusted(0, 0, 0, -FrameMargin);
    const QRect fitted = FitIntoArea(QRect(Window.pos(), Window.size()), Window.minimumSize(),
                                     available);
    if (fitted.size() != Window.size()) Window.resize(fitted.size());
    if (fitted.topLeft() != Window.pos()) Window.move(fitted.topLeft());
}

} // namespace aerolune
