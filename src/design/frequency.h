// Percentiles from a frequency table of 0.1-wide bins, and means of a
// coincident quantity over the hours in a bin around a design value.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace aerolune::design {

// Bin k holds the values that round (halves away from zero) to k / 10, so it
// spans k / 10 - 0.05 to k / 10 + 0.05; the values of a bin are taken as
// spread evenly across it. The bins are symmetric about zero, so the upper
// tail of x is exactly minus the lower tail of -x.
class TFrequencyTable {
  public:
    explicit TFrequencyTable(const std::vector<double>& values); // NaN left out
    // From counts kept elsewhere: Counts[k] values in bin k (k = round(10 v)).
    explicit TFrequencyTable(const std::map<long, std::size_t>& Counts);

    std::size_t Count() const { return FCount; }
    // The value exceeded by Percent % of the values (upper tail).
    double Exceeded(double Percent) const;
    // The value that Percent % of the values lie below (lower tail).
    double Below(double Percent) const;

  private:
    long FFirstBin = 0;
    std::vector<std::size_t> FCounts; // FCounts[i] is bin FFirstBin + i
    std::size_t FCount = 0;
};

// Half widths of the bins that the mean coincident values are taken over:
// temperatures (dry bulb, wet bulb, dew point) +-0.5 K, wind speed
// +-0.5 m/s, enthalpy +-1.5 kJ/kg (about the change of 0.5 K of wet bulb
// near saturation at 25 degC). A bin that holds fewer than
// CoincidentMinHours pairs is widened by a fifth of its half width on each
// side until it does (or holds all).
inline constexpr double TemperatureBin = 0.5, WindSpeedBin = 0.5, EnthalpyBin = 1.5;
inline constexpr std::size_t CoincidentMinHours = 10;

// Pairs of (design quantity, coincident quantity) of hours where both exist,
// sorted by the design quantity.
class TCoincidence {
  public:
    TCoincidence() = default;
    // Leaves out pairs where either value is NaN.
    TCoincidence(const std::vector<double>& primary, const std::vector<double>& other);

    std::size_t Count() const { return FPairs.size(); }
    // The pairs within HalfWidth of Design, the bin widened as described
    // above until it holds at least MinHours pairs.
    std::pair<std::size_t, std::size_t> Window(double Design, double HalfWidth,
                                               std::size_t MinHours = CoincidentMinHours) const;
    // Mean of the coincident quantity over Window(Design); NaN when empty.
    double MeanCoincident(double Design, double HalfWidth) const;
    // For two quantities of one kind (temperatures): Design plus the mean of
    // (coincident - design quantity) over the window, i.e. the mean
    // coincident value brought to the bin's centre. It keeps the order of
    // the pair hour by hour: a wet bulb never above its dry bulb gives a
    // mean coincident wet bulb not above the design dry bulb.
    double MeanCoincidentAt(double Design, double HalfWidth) const;
    // The coincident value of pair i (in design order) and its hour's index.
    double Other(std::size_t i) const { return FPairs[i].second; }
    std::size_t HourOf(std::size_t i) const { return FIndex[i]; }

  private:
    std::vector<std::pair<double, double>> FPairs;
    std::vector<std::size_t> FIndex;
};

// The centre (0, 10, .. 350 degrees) of the most frequent 10-degree sector;
// sector c holds directions from c - 5 up to c + 5, so 355..360 and 0..5 are
// north (0). NaN directions are left out; NaN when none is left. A tie goes
// to the smaller centre.
double PrevailingDirection(const std::vector<double>& directions);

// The mean of the values; NaN for none.
double Mean(const std::vector<double>& v);
// Their sample standard deviation (n - 1); NaN for fewer than two values.
double StdDev(const std::vector<double>& v);

} // namespace aerolune::design
