// The About box: the program's emblem, its product name and file version read
// from the executable's version block, and the maker's by-line and copyright.
#pragma once

#include "folders.h"

#include <QDialog>
#include <QPixmap>

#include <string>

class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;

class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    // Reads the version block of exeName (the running executable unless told
    // otherwise) through FillLabels; an error there is shown in the error box
    // and the labels not yet filled keep their design texts.
    explicit TAboutForm(QWidget* parent = nullptr,
                        const std::string& exeName = aerolune::AppExeName);

    // Fills the labels from the executable; errors reach the caller.
    void FillLabels();
    // A click on the form itself (not on a label or the picture): closes it.
    void FreeAreaClick();

    // The program's emblem, 32 x 32 pixels.
    static QPixmap Emblem();

    QLabel* emblemImage = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* byLineLabel = nullptr;
    QLabel* copyrightLabel = nullptr;
    QFrame* bottomBevel = nullptr;
    QPushButton* closeButton = nullptr;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool OnFreeArea(QMouseEvent* e) const;

    std::string FExeName;
    bool FPressed = false;
};
