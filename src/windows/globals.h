// The program-wide objects: the one station record and the three windows.
#pragma once

namespace aerolune {
class TWeather;
}
class Tmainform;
class Tbrowseform;
class TAboutForm;

// Created before any window and destroyed after the last one.
extern aerolune::TWeather* Weather;
extern Tmainform* mainform;
extern Tbrowseform* browseform;
extern TAboutForm* AboutForm;
