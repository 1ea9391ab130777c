#include "rowcolumns.h"

#include "fixedpoint.h"

#include <cmath>
#include <type_traits>

namespace aerolune {

namespace {

// The table agrees with the record: columns 0 to 125 in order, each field's
// elements in consecutive columns from element 0, as many as the field has,
// texts in the text fields only, and keys that tell the columns apart.

template <typename T> constexpr int ElementCount = 1;
template <std::size_t N> constexpr int ElementCount<std::array<double, N>> = static_cast<int>(N);

template <typename T> constexpr bool IsTextField = std::is_same_v<T, std::string>;

constexpr bool ColumnsInOrder() {
    for (std::size_t i = 0; i < RowColumnTable.size(); ++i) {
        const TRowColumn& c = RowColumnTable[i];
        if (c.Column != static_cast<int>(i)) return false;
        const bool sameField = i > 0 && RowColumnTable[i - 1].Field == c.Field;
        if (i > 0 && !sameField && RowColumnTable[i - 1].Field > c.Field) return false;
        if (c.Element != (sameField ? RowColumnTable[i - 1].Element + 1 : 0)) return false;
        if (c.MaxDecimals != 0 && c.MaxDecimals <= c.Decimals) return false;
    }
    return true;
}
static_assert(ColumnsInOrder());

constexpr bool FieldsHaveTheirElements() {
    return true
#define AEROLUNE_FIELD_CHECK(name)                                                                 \
    &&FieldSize(TRecordField::name) == ElementCount<decltype(TStationRecord::name)> &&             \
        (FirstColumnOf(TRecordField::name).Kind == TValueKind::Text) ==                            \
            IsTextField<decltype(TStationRecord::name)>
        AEROLUNE_RECORD_FIELDS(AEROLUNE_FIELD_CHECK)
#undef AEROLUNE_FIELD_CHECK
        ;
}
static_assert(FieldsHaveTheirElements());

constexpr bool SameText(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}

constexpr bool KeysAndLabelsDiffer() {
    for (std::size_t i = 0; i < RowColumnTable.size(); ++i) {
        if (std::string_view(RowColumnTable[i].Key).empty() ||
            std::string_view(RowColumnTable[i].Label).empty())
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (SameText(RowColumnTable[i].Key, RowColumnTable[j].Key) ||
                SameText(RowColumnTable[i].Label, RowColumnTable[j].Label))
                return false;
    }
    return true;
}
static_assert(KeysAndLabelsDiffer());

// Whether v has no more than d decimals (within rounding noise).
bool FitsDecimals(double v, int d) {
    const double scaled = v * std::pow(10.0, d);
    return std::fabs(scaled - std::round(scaled)) < 1e-9;
}

} // namespace

std::optional<int> FindColumn(std::string_view key) {
    for (const TRowColumn& c : RowColumnTable)
        if (key == c.Key) return c.Column;
    return std::nullopt;
}

std::optional<Quantity> QuantityOf(TValueKind kind) {
    switch (kind) {
    case TValueKind::Length: return Quantity::Elevation;
    case TValueKind::Pressure: return Quantity::Pressure;
    case TValueKind::Temperature: return Quantity::Temperature;
    case TValueKind::TempDifference: return Quantity::TempDifference;
    case TValueKind::Speed: return Quantity::WindSpeed;
    case TValueKind::HumidityRatio: return Quantity::HumidityRatio;
    case TValueKind::Enthalpy: return Quantity::Enthalpy;
    default: return std::nullopt;
    }
}

const char* KindUnit(TValueKind kind, UnitSystem u) {
    if (const auto q = QuantityOf(kind)) return UnitLabel(*q, u);
    switch (kind) {
    case TValueKind::Years: return "years";
    case TValueKind::Latitude:
    case TValueKind::Longitude:
    case TValueKind::Direction: return "°";
    case TValueKind::Hours: return "h";
    default: return "";
    }
}

std::string FormatColumnValue(const TRowColumn& c, double v) {
    int d = c.Decimals;
    while (d < c.MaxDecimals && !FitsDecimals(v, d))
        ++d;
    return FormatFixed(v, d);
}

} // namespace aerolune
