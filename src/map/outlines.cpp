#include "outlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace aerolune {

namespace {

const std::string Magic("AEMAP\x01\r\n", 8);
constexpr double Units = 10000.0; // per degree

void PutCount(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

void PutDelta(std::string& out, std::int64_t d) {
    PutCount(out, (static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63));
}

class TReader {
  public:
    explicit TReader(const std::string& b) : FBytes(b) {}
    std::uint64_t Count() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (FPos >= FBytes.size()) throw EOutlineError("the outline data are cut short");
            const auto c = static_cast<unsigned char>(FBytes[FPos++]);
            v |= static_cast<std::uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) return v;
        }
        throw EOutlineError("the outline data hold a number that is too long");
    }
    std::int64_t Delta() {
        const std::uint64_t z = Count();
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    }
    // A count of items each taking at least MinBytes bytes, checked against
    // what is left, so a damaged count cannot ask for a huge allocation.
    std::size_t Items(std::size_t MinBytes) {
        const std::uint64_t n = Count();
        if (n > (FBytes.size() - FPos) / MinBytes)
            throw EOutlineError("the outline data are cut short");
        return static_cast<std::size_t>(n);
    }
    bool AtEnd() const { return FPos == FBytes.size(); }

  private:
    const std::string& FBytes;
    std::size_t FPos = Magic.size();
};

void PutLines(std::string& out, const std::vector<TOutline>& lines) {
    PutCount(out, lines.size());
    for (const TOutline& l : lines) {
        PutCount(out, l.size());
        std::int64_t x = 0, y = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const auto nx = static_cast<std::int64_t>(std::llround(l.Points[2 * i] * Units));
            const auto ny = static_cast<std::int64_t>(std::llround(l.Points[2 * i + 1] * Units));
            PutDelta(out, nx - x);
            PutDelta(out, ny - y);
            x = nx;
            y = ny;
        }
    }
}

std::vector<TOutline> GetLines(TReader& in) {
    // Longitudes run up to one turn beyond -180 and 180 (outlines drawn
    // once more across the 180th meridian), latitudes to the poles.
    constexpr std::int64_t LonLimit = static_cast<std::int64_t>(540 * Units);
    constexpr std::int64_t LatLimit = static_cast<std::int64_t>(90.5 * Units);
    std::vector<TOutline> lines(in.Items(1));
    for (TOutline& l : lines) {
        const std::size_t n = in.Items(2);
        l.Points.reserve(2 * n);
        std::int64_t x = 0, y = 0;
        // Compared without std::abs, which has no answer for the most
        // negative step a damaged file can hold.
        auto beyond = [](std::int64_t v, std::int64_t limit) { return v < -limit || v > limit; };
        for (std::size_t i = 0; i < n; ++i) {
            const std::int64_t dx = in.Delta(), dy = in.Delta();
            if (beyond(dx, 2 * LonLimit) || beyond(dy, 2 * LatLimit))
                throw EOutlineError("the outline data hold a position outside the world");
            x += dx;
            y += dy;
            if (beyond(x, LonLimit) || beyond(y, LatLimit))
                throw EOutlineError("the outline data hold a position outside the world");
            l.Add(static_cast<double>(x) / Units, static_cast<double>(y) / Units);
        }
    }
    return lines;
}

} // namespace

void TOutline::Add(double Lon, double Lat) {
    const auto x = static_cast<float>(Lon), y = static_cast<float>(Lat);
    if (Points.empty()) {
        West = East = x;
        South = North = y;
    } else {
        West = std::min(West, x);
        East = std::max(East, x);
        South = std::min(South, y);
        North = std::max(North, y);
    }
    Points.push_back(x);
    Points.push_back(y);
}

std::string EncodeOutlines(const TWorldOutlines& Outlines) {
    std::string out = Magic;
    for (const TOutlineLevel* level : {&Outlines.Coarse, &Outlines.Detail}) {
        PutLines(out, level->Land);
        PutLines(out, level->Borders);
    }
    return out;
}

TWorldOutlines DecodeOutlines(const std::string& Bytes) {
    if (Bytes.compare(0, Magic.size(), Magic) != 0)
        throw EOutlineError("the data are no world outlines");
    TReader in(Bytes);
    TWorldOutlines w;
    for (TOutlineLevel* level : {&w.Coarse, &w.Detail}) {
        level->Land = GetLines(in);
        level->Borders = GetLines(in);
    }
    if (!in.AtEnd()) throw EOutlineError("the outline data go on after their end");
    return w;
}

TWorldOutlines ReadOutlines(const std::string& FileName) {
    std::ifstream f(FileName, std::ios::binary);
    if (!f) throw EOutlineError("Cannot open file \"" + FileName + "\".");
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    try {
        return DecodeOutlines(bytes);
    } catch (const EOutlineError& e) {
        throw EOutlineError("\"" + FileName + "\": " + e.what());
    }
}

void WriteOutlines(const std::string& FileName, const TWorldOutlines& Outlines) {
    const std::string bytes = EncodeOutlines(Outlines);
    std::ofstream f(FileName, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) throw EOutlineError("Cannot create file \"" + FileName + "\".");
}

} // namespace aerolune
