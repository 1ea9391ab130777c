// A small modal dialog that shows a list of texts and returns the one the
// user picks. Callers: ClearItems, AddItem for each text, ShowModal, and
// SelectedText or SelectedIndex only when ShowModal gave 1.
#pragma once

#include <QDialog>

class QListWidget;
class QModelIndex;
class QPushButton;
class QStatusBar;

class TSelectFromList : public QDialog {
    Q_OBJECT
  public:
    enum { mrOk = 1, mrCancel = 2 };

    explicit TSelectFromList(QWidget* parent = nullptr);

    void ClearItems();
    void AddItem(const QString& S);
    QString SelectedText() const { return FSelectedText; }
    // The row of the item picked, -1 for none: it tells equal texts apart.
    int SelectedIndex() const { return FSelectedIndex; }
    // Opens the list at item Row (shown, highlighted and chosen, so Accept
    // takes it); a row outside the list opens at the top with nothing chosen.
    void OpenAt(int Row);
    // Shows the dialog modally, the list holding the keyboard focus: 1 after
    // Accept (also Enter or a double-click on an item), 2 after Cancel, Escape
    // or the close box.
    int ShowModal();

    QPushButton* acceptButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QListWidget* itemList = nullptr;
    QStatusBar* statusLine = nullptr;

  public slots:
    void takeCurrentItem();
    void acceptChoice();
    void cancelChoice();

  private:
    void chooseItem(const QModelIndex& index);

    QString FSelectedText;
    int FSelectedIndex = -1;
};
