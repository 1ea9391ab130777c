// TEMPORARY: placeholders until the station searches, import and exports land.
#include "weather.h"

#include <stdexcept>

namespace aerolune {
// It throws, so the stubs that return int need no return statement; noreturn tells the compiler
// that control does not come back here.
[[noreturn]] static void NotYet() {
    throw std::runtime_error("Not available yet.");
}
// Weak: an ordinary definition of the same member linked into the program takes the place of this
// one without a duplicate symbol error, so the members can be replaced one at a time.
__attribute__((weak)) int TWeather::FindStation(const std::string&, int) {
    NotYet();
}
__attribute__((weak)) int TWeather::FindNearest(double&, double, double) {
    NotYet();
}
__attribute__((weak)) int TWeather::FindExtreme(TValueCompare, int) {
    NotYet();
}
__attribute__((weak)) void TWeather::ListCountries(std::vector<std::string>&) {
    NotYet();
}
__attribute__((weak)) void TWeather::ListStations(const std::string&, std::vector<std::string>&) {
    NotYet();
}
__attribute__((weak)) int TWeather::ImportWDV(const std::string&) {
    NotYet();
}
__attribute__((weak)) void TWeather::ExportText(std::vector<std::string>&) const {
    NotYet();
}
__attribute__((weak)) void TWeather::ExportXML(std::vector<std::string>&) const {
    NotYet();
}
} // namespace aerolune
