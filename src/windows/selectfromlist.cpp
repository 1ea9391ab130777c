#include "selectfromlist.h"

#include "uiseams.h"

#include <QListWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TSelectFromList::TSelectFromList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectFromList"));
    setWindowTitle(QStringLiteral("Select..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    resize(214, 246);
    move(458, 249);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedSize(41, 21);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = makeButton("ToolButton1", QStringLiteral("Accept"));
    ToolButton2 = makeButton("ToolButton2", QStringLiteral("Cancel"));
    layout->addWidget(ToolBar1);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    layout->addWidget(ListBox1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    layout->addWidget(StatusBar1);

    connect(ListBox1, &QListWidget::currentRowChanged, this, &TSelectFromList::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSelectFromList::ToolButton1Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TSelectFromList::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TSelectFromList::ToolButton2Click);
}

void TSelectFromList::ClearItems() {
    ListBox1->clear();
}

void TSelectFromList::AddItem(const QString& S) {
    ListBox1->addItem(S);
}

int TSelectFromList::ShowModal() {
    setResult(0);
    aerolune::Seams().execDialog(this);
    return result() == mrOk ? mrOk : mrCancel;
}

void TSelectFromList::ListBox1Click() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item) FSelectedText = item->text();
}

void TSelectFromList::ToolButton1Click() {
    done(mrOk);
}

void TSelectFromList::ToolButton2Click() {
    FSelectedText.clear();
    done(mrCancel);
}
