# The layer graph of the clean fixture: high links low, as its include needs.
set(LAYER_TARGETS fixture_low fixture_high)
set(LAYER_fixture_low_TYPE STATIC_LIBRARY)
set(LAYER_fixture_low_SOURCES ${SOURCE_ROOT}/src/low/Low.cpp)
set(LAYER_fixture_high_TYPE STATIC_LIBRARY)
set(LAYER_fixture_high_SOURCES ${SOURCE_ROOT}/src/high/High.cpp)
set(LAYER_fixture_high_LINKS fixture_low)
set(LAYER_fixture_high_PASSES fixture_low)
