// A label that reacts to a mouse click, with the hand-point cursor.
#pragma once

#include <QLabel>
#include <QMouseEvent>

class TClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TClickLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
        setCursor(Qt::PointingHandCursor);
    }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) FPressed = true;
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool wasPressed = FPressed;
        FPressed = false;
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && wasPressed && rect().contains(e->position().toPoint()))
            emit clicked();
    }

  private:
    bool FPressed = false;
};
