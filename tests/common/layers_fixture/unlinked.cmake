# The layer graph of the clean fixture with the link forgotten: high.cpp
# includes low/Low.h, but fixture_high links nothing.
set(LAYER_TARGETS fixture_low fixture_high)
set(LAYER_fixture_low_TYPE STATIC_LIBRARY)
set(LAYER_fixture_low_SOURCES ${SOURCE_ROOT}/src/low/Low.cpp)
set(LAYER_fixture_high_TYPE STATIC_LIBRARY)
set(LAYER_fixture_high_SOURCES ${SOURCE_ROOT}/src/high/High.cpp)
