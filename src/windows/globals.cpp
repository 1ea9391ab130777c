#include "globals.h"

aerolune::TWeather* Weather = nullptr;
Tmainform* mainform = nullptr;
Tbrowseform* browseform = nullptr;
TAboutForm* AboutForm = nullptr;
