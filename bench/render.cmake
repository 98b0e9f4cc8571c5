# Offscreen frames of the Showcase scene filled with a level's crowd and props, at every quality
# level: frame time on this machine's software GL, and the draw calls and triangles that hold on a phone.
vornhaul_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_render.cpp LIBS engine_core engine_app)
vornhaul_link_components(bench_render engine_reflect engine_physics engine_render engine_ui engine_input engine_audio engine_locale app_testbench)
