#include "datasetmenu.h"

#include "errors.h"
#include "folders.h"
#include "uiseams.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>

#include <utility>

using namespace aerolune;

namespace aerolune {

namespace {
const char* const ChoiceKey = "View/DataSet";

QSettings Settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Aerolune"),
                     QStringLiteral("Aerolune"));
}
} // namespace

TDataSet LoadDataSetChoice() {
    const auto set = ParseDataSet(Settings().value(ChoiceKey).toString().toStdString());
    return set.value_or(TDataSet::dsTypicalYear);
}

void SaveDataSetChoice(TDataSet Set) {
    QSettings s = Settings();
    s.setValue(ChoiceKey, QString::fromLatin1(DataSetKey(Set)));
    s.sync();
}

} // namespace aerolune

TDataSetMenu::TDataSetMenu(QMenu* viewMenu, QAction* Before, std::function<void()> changed)
    : QObject(viewMenu),
      FWindow(viewMenu->parentWidget() ? viewMenu->parentWidget()->window() : nullptr),
      FChanged(std::move(changed)) {
    Menu = new QMenu(QStringLiteral("&Data set"), viewMenu);
    Menu->setObjectName(QStringLiteral("DataSet1"));
    viewMenu->insertMenu(Before, Menu);
    auto* group = new QActionGroup(this);
    TypicalYearAction = Menu->addAction(QStringLiteral("&Typical year"));
    TypicalYearAction->setObjectName(QStringLiteral("DataSetTypicalYear1"));
    LongTermAction = Menu->addAction(QStringLiteral("&Long term"));
    LongTermAction->setObjectName(QStringLiteral("DataSetLongTerm1"));
    for (QAction* a : {TypicalYearAction, LongTermAction}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    UpdateEntries();

    const TDataSet wanted = LoadDataSetChoice();
    const std::string why = DataSetUnavailable(AppFolder, wanted);
    if (!why.empty())
        Notice = QStringLiteral("The %1 data set cannot be shown (%2); showing the %3.")
                     .arg(QString::fromLatin1(DataSetTitle(wanted)).toLower(),
                          QString::fromStdString(why),
                          QString::fromLatin1(DataSetTitle(TDataSet::dsTypicalYear)).toLower());
    ChooseDataSet(why.empty() ? wanted : TDataSet::dsTypicalYear);
    (ChosenDataSet() == TDataSet::dsLongTerm ? LongTermAction : TypicalYearAction)
        ->setChecked(true);

    connect(Menu, &QMenu::aboutToShow, this, &TDataSetMenu::UpdateEntries);
    for (auto [action, set] : {std::pair{TypicalYearAction, TDataSet::dsTypicalYear},
                               std::pair{LongTermAction, TDataSet::dsLongTerm}})
        connect(action, &QAction::triggered, this,
                [this, set] { RunCommand(FWindow, [this, set] { Choose(set); }); });
}

void TDataSetMenu::UpdateEntries() {
    const std::string why = DataSetUnavailable(AppFolder, TDataSet::dsLongTerm);
    LongTermAction->setEnabled(why.empty());
    LongTermAction->setText(
        why.empty()
            ? QStringLiteral("&Long term")
            : QStringLiteral("&Long term (not available: %1)").arg(QString::fromStdString(why)));
    LongTermAction->setStatusTip(
        why.empty() ? QStringLiteral("Design conditions from many years of hourly observations")
                    : QStringLiteral("The long-term data set is not available: %1")
                          .arg(QString::fromStdString(why)));
}

void TDataSetMenu::Choose(TDataSet Set) {
    const TDataSet old = ChosenDataSet();
    (old == TDataSet::dsLongTerm ? LongTermAction : TypicalYearAction)->setChecked(true);
    if (Set == old) return;
    const std::string why = DataSetUnavailable(AppFolder, Set);
    if (!why.empty())
        throw EInOutError(std::string("The ") + DataSetTitle(Set) +
                          " data set cannot be shown: " + why + ".");
    ChooseDataSet(Set);
    (Set == TDataSet::dsLongTerm ? LongTermAction : TypicalYearAction)->setChecked(true);
    SaveDataSetChoice(Set);
    FChanged();
}
