// Small made-up hourly weather files for the builder's tests. The values are
// chosen so that the answers can be worked out by hand.
#pragma once

#include "fixedpoint.h"

#include <string>
#include <vector>

namespace synth {

struct Hour {
    int year, month, day, hour;
    double db, dp = 0, wd = 0, ws = 0;
};

// The text of an EPW file: LOCATION, seven more header lines, one line of 35
// fields per hour.
inline std::string Epw(const std::vector<Hour>& hours, const std::string& eol = "\r\n") {
    std::string t = "LOCATION,Test.Town_North,-,ETH,SWERA,123450,10.50,-20.25,3.0,100.0" + eol;
    t += "DESIGN CONDITIONS,0" + eol;
    t += "TYPICAL/EXTREME PERIODS,0" + eol;
    t += "GROUND TEMPERATURES,0" + eol;
    t += "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0" + eol;
    t += "COMMENTS 1,made up" + eol;
    t += "COMMENTS 2,made up" + eol;
    t += "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31" + eol;
    using aerolune::FormatFixed;
    for (const Hour& h : hours) {
        t += std::to_string(h.year) + "," + std::to_string(h.month) + "," + std::to_string(h.day) +
             "," + std::to_string(h.hour) + ",60,flags," + FormatFixed(h.db, 2) + "," +
             FormatFixed(h.dp, 2) + ",50,101325";
        for (int f = 10; f < 20; ++f)
            t += ",0";
        t += "," + FormatFixed(h.wd, 0) + "," + FormatFixed(h.ws, 1);
        for (int f = 22; f < 35; ++f)
            t += ",0";
        t += eol;
    }
    return t;
}

// 24 hours of one day, all at the same values.
inline std::vector<Hour> Day(int year, int month, int day, double db, double dp = 0) {
    std::vector<Hour> v;
    for (int h = 1; h <= 24; ++h)
        v.push_back({year, month, day, h, db, dp});
    return v;
}

inline void Append(std::vector<Hour>& to, const std::vector<Hour>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace synth
