#include "unitsetting.h"

#include <QSettings>

namespace aerolune {

namespace {
const char* const UnitsKey = "View/Units";
} // namespace

UnitSystem LoadUnitSystem() {
    const auto u = ParseUnitSystem(QSettings().value(UnitsKey).toString().toStdString());
    return u.value_or(UnitSystem::SI);
}

void SaveUnitSystem(UnitSystem Units) {
    QSettings s;
    s.setValue(UnitsKey, QString::fromLatin1(UnitSystemName(Units)));
    s.sync();
}

} // namespace aerolune
