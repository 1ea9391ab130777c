#include "selectfromlist.h"

#include "uiseams.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TSelectFromList::TSelectFromList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("selectFromList"));
    setWindowTitle(QStringLiteral("Select..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Room for long names and a good part of a long list at once.
    resize(320, 440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Accept and Cancel along the top edge, Accept the default button.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    acceptButton = new QPushButton(QStringLiteral("Accept"), this);
    acceptButton->setObjectName(QStringLiteral("acceptButton"));
    acceptButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    itemList = new QListWidget(this);
    itemList->setObjectName(QStringLiteral("itemList"));
    itemList->setSelectionMode(QAbstractItemView::SingleSelection);
    itemList->setSortingEnabled(false);
    layout->addWidget(itemList, 1);
    setTabOrder(itemList, acceptButton);
    setTabOrder(acceptButton, cancelButton);

    statusLine = new QStatusBar(this);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    layout->addWidget(statusLine);

    connect(itemList, &QListWidget::itemSelectionChanged, this, &TSelectFromList::takeCurrentItem);
    connect(itemList, &QListWidget::itemClicked, this, &TSelectFromList::takeCurrentItem);
    connect(itemList, &QListWidget::itemDoubleClicked, this, &TSelectFromList::acceptChoice);
    // Enter on the highlighted item picks it; the key then reaches the
    // dialog, whose default button accepts.
    connect(itemList, &QListWidget::activated, this, &TSelectFromList::chooseItem);
    connect(acceptButton, &QPushButton::clicked, this, &TSelectFromList::acceptChoice);
    connect(cancelButton, &QPushButton::clicked, this, &TSelectFromList::cancelChoice);
}

void TSelectFromList::ClearItems() {
    itemList->clear();
}

void TSelectFromList::AddItem(const QString& S) {
    itemList->addItem(S);
}

void TSelectFromList::OpenAt(int Row) {
    if (Row < 0 || Row >= itemList->count()) return;
    itemList->setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
    itemList->scrollToItem(itemList->item(Row), QAbstractItemView::PositionAtCenter);
}

int TSelectFromList::ShowModal() {
    setResult(0);
    itemList->setFocus();
    // The entry it opens at stands in the middle once the list has its size.
    QTimer::singleShot(0, this, [this] {
        if (QListWidgetItem* item = itemList->currentItem())
            itemList->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    });
    aerolune::Seams().execDialog(this);
    return result() == mrOk ? mrOk : mrCancel;
}

void TSelectFromList::chooseItem(const QModelIndex& index) {
    if (index.isValid()) itemList->setCurrentRow(index.row(), QItemSelectionModel::ClearAndSelect);
}

void TSelectFromList::takeCurrentItem() {
    const QList<QListWidgetItem*> chosen = itemList->selectedItems();
    if (chosen.isEmpty()) return;
    FSelectedText = chosen.first()->text();
    FSelectedIndex = itemList->row(chosen.first());
}

void TSelectFromList::acceptChoice() {
    done(mrOk);
}

void TSelectFromList::cancelChoice() {
    FSelectedText.clear();
    FSelectedIndex = -1;
    done(mrCancel);
}
