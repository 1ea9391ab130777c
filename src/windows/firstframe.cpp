#include "firstframe.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace aerolune {

namespace {

// Watches a window for its first expose. The frame is painted while the
// expose event is delivered, after the filter has seen it, so the work is
// posted to the next turn of the event loop.
class TFirstFrameWatch : public QObject {
  public:
    TFirstFrameWatch(QWindow* window, std::function<void()> work)
        : QObject(window), FWindow(window), FWork(std::move(work)) {
        window->installEventFilter(this);
        // A window kept hidden (minimised, another desktop) still gets it.
        QTimer::singleShot(500, this, [this] { Run(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::Expose && FWindow->isExposed())
            QTimer::singleShot(0, this, [this] { Run(); });
        return false;
    }

  private:
    void Run() {
        if (!FWork) return;
        const std::function<void()> work = std::exchange(FWork, nullptr);
        FWindow->removeEventFilter(this);
        deleteLater();
        work();
    }

    QWindow* FWindow;
    std::function<void()> FWork;
};

} // namespace

void AfterFirstFrame(QWidget& Window, std::function<void()> Work) {
    QWindow* handle = Window.windowHandle();
    if (handle == nullptr || !Window.isVisible() || handle->isExposed()) {
        QTimer::singleShot(0, &Window, std::move(Work));
        return;
    }
    new TFirstFrameWatch(handle, std::move(Work));
}

} // namespace aerolune
