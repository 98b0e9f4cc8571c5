vornhaul_bench(reflect_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/reflect_bench.cpp LIBS engine_reflect engine_core)
# The engine's own registrations (Behaviour's "enabled" and the rest) live in files nothing names.
vornhaul_link_components(reflect_bench engine_reflect)
