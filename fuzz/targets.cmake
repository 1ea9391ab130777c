# The fuzz targets and the libraries each one drives. Shared by the libFuzzer
# build (fuzz/) and the corpus replay that runs with the tests.
set(AEROLUNE_FUZZ_TARGETS regionrow wdv inifile template epw epwzip numconv screening outlines searchindex isdlite)
set(AEROLUNE_FUZZ_LIBS_regionrow aerolune_stationdata)
set(AEROLUNE_FUZZ_LIBS_wdv aerolune_stationdata)
set(AEROLUNE_FUZZ_LIBS_inifile aerolune_common)
set(AEROLUNE_FUZZ_LIBS_template aerolune_common)
set(AEROLUNE_FUZZ_LIBS_epw aerolune_design)
set(AEROLUNE_FUZZ_LIBS_epwzip aerolune_design)
set(AEROLUNE_FUZZ_LIBS_numconv aerolune_common)
set(AEROLUNE_FUZZ_LIBS_screening aerolune_design)
set(AEROLUNE_FUZZ_LIBS_outlines aerolune_map)
set(AEROLUNE_FUZZ_LIBS_searchindex aerolune_stationdata)
set(AEROLUNE_FUZZ_LIBS_isdlite aerolune_download)
