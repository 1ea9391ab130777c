// View > Data set: the typical-year or the long-term data set, the choice
// remembered between runs beside the unit system. The typical year is the
// default; the long-term entry is disabled, its caption saying why, while the
// LongTerm folder is missing or holds no station.
#pragma once

#include "dataset.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace aerolune {
// The remembered choice; the typical year unless the long term was saved.
TDataSet LoadDataSetChoice();
void SaveDataSetChoice(TDataSet Set);
} // namespace aerolune

class TDataSetMenu : public QObject {
    Q_OBJECT
  public:
    // Adds the submenu to viewMenu before the action Before (at the end when
    // null), and makes the remembered choice the chosen data set when it can
    // be shown, else the typical year (Notice then says why). changed runs
    // after the user chose another set.
    TDataSetMenu(QMenu* viewMenu, QAction* Before, std::function<void()> changed);

    // Chooses the set, remembers it and runs the change; a set that cannot
    // be shown is refused with its reason (EInOutError).
    void Choose(aerolune::TDataSet Set);
    // Enables or disables the long-term entry by what the folder holds now.
    void UpdateEntries();

    QMenu* Menu = nullptr;
    QAction* TypicalYearAction = nullptr;
    QAction* LongTermAction = nullptr;
    // Why the remembered choice could not be taken at start-up; empty when
    // it was.
    QString Notice;

  private:
    QWidget* FWindow; // the window whose menu it is, the parent of error boxes
    std::function<void()> FChanged;
};
