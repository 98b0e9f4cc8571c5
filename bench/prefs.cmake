vornhaul_bench(prefs_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/prefs_bench.cpp LIBS engine_prefs engine_core)
