# Offscreen frames of the Showcase scene filled with a level's crowd and props, at every quality
# level: frame time on this machine's software GL, and the draw calls and triangles that hold on a phone.
vornhaul_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_render.cpp LIBS engine_core engine_app)
vornhaul_link_scene_components(bench_render)

if(VORNHAUL_TESTS)
  # A benchmark whose scene does not open fails its program, and so its smoke test: here the
  # content has no Showcase at all.
  add_test(NAME bench_render.FailsWhenTheShowcaseDoesNotOpen
           COMMAND sh -c [=[
out=$("$0" --benchmark_min_time=0.001 2>&1)
code=$?
printf '%s\n' "$out"
test "$code" -eq 1 && printf '%s\n' "$out" | grep -qF "the Showcase scene did not open"
]=] $<TARGET_FILE:bench_render>)
  set_tests_properties(bench_render.FailsWhenTheShowcaseDoesNotOpen PROPERTIES
    ENVIRONMENT "${VORNHAUL_TEST_ENV};VORNHAUL_CONTENT_DIR=${CMAKE_SOURCE_DIR}/tests/engine/reflect/broken_content")
endif()
# Level-1 from the car's camera at High quality with 300 of the game's zombies awake in view: the
# frame's draw calls and triangles against the level view's budget, which fails the program when
# the frame goes over it. The real level names the game's types, so the program links every
# component the shipped scenes use.
vornhaul_bench(bench_horde_view SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_horde_view.cpp ${CMAKE_CURRENT_SOURCE_DIR}/level_one_stage.cpp
  LIBS engine_app engine_core engine_reflect engine_physics engine_nav engine_input game_state game_zombies)
vornhaul_link_scene_components(bench_horde_view SHIPPING)

if(VORNHAUL_TESTS)
  # A view that cannot be set up fails the program, and so its smoke test: here the content has
  # no Level-1 to draw.
  add_test(NAME bench_horde_view.FailsWhenLevelOneCannotBeSetUp
           COMMAND sh -c [=[
out=$("$0" --benchmark_min_time=0.001 2>&1)
code=$?
printf '%s\n' "$out"
test "$code" -eq 1 && printf '%s\n' "$out" | grep -qE "template did not load|Level-1 did not load|content did not open"
]=] $<TARGET_FILE:bench_horde_view>)
  set_tests_properties(bench_horde_view.FailsWhenLevelOneCannotBeSetUp PROPERTIES
    ENVIRONMENT "${VORNHAUL_TEST_ENV};VORNHAUL_CONTENT_DIR=${CMAKE_SOURCE_DIR}/tests/engine/reflect/broken_content")
endif()
