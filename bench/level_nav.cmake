# Level-1's navigation mesh as shipped: its bake set against its load from the cache. The real level
# names the game's types, so the program links every component the shipped scenes use.
vornhaul_bench(bench_level_nav SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_level_nav.cpp LIBS engine_core engine_reflect engine_nav game_state)
vornhaul_link_scene_components(bench_level_nav SHIPPING)
