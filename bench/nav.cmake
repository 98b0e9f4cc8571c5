# The navigation crowd of a horde-sized level, the animation and skinning of a horde, with the horde rules and as plain DetourCrowd would
# run it, and the level's bake against its load from the cache.
vornhaul_bench(bench_nav SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_nav.cpp LIBS engine_core)
# Collider and agent types register themselves for scene data; the whole archives are linked.
vornhaul_link_components(bench_nav engine_reflect engine_physics engine_nav engine_render engine_anim)
