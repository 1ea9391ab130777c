// The small shared types of the chart: colours, points and the scale type.
#pragma once

#include <cstdint>
#include <vector>

namespace aerolune {

// A colour in the platform layout 0x00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
// The system colours the chart uses, fixed to their usual values.
inline constexpr TColor clWindow = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x000000;
inline constexpr TColor clBtnShadow = 0xA0A0A0;
inline constexpr TColor clBtnHighlight = 0xFFFFFF;

// The stored form of a line or marker colour C: drawn with the not-xor pen on
// a background of AGridColor it shows as C, and drawn again it restores the
// background.
constexpr TColor EncodeColor(TColor C, TColor AGridColor) {
    return (C ^ AGridColor ^ 0xFFFFFF) & 0xFFFFFF;
}

// Which axes are logarithmic (base 10): none; X; Y; both.
enum TScaleType : std::uint8_t { stXY, stlnXY, stXlnY, stlnXlnY };

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Pixel offsets from a point, the outline of a polygon marker.
using TPointVec = std::vector<TPoint>;

struct TDoublePoint {
    double X = 0;
    double Y = 0;
};

inline TDoublePoint DoublePoint(double X, double Y) {
    return TDoublePoint{X, Y};
}

// A rectangle of pixels; Right and Bottom are the coordinates of the far edge.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace aerolune
