# Level-1 with a horde awake around the car: a frame's physics step, crowd update, animation and
# behaviours' code, each timed on its own, for 50 and 300 zombies. The real level names the game's
# types, so the program links every component the shipped scenes use.
vornhaul_bench(bench_zombies SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_zombies.cpp ${CMAKE_CURRENT_SOURCE_DIR}/level_one_stage.cpp
  LIBS engine_core engine_reflect engine_physics engine_nav engine_anim engine_input game_state game_zombies)
vornhaul_link_scene_components(bench_zombies SHIPPING)

if(VORNHAUL_TESTS)
  # A horde that cannot be set up fails the program, and so its smoke test: here the content has
  # no Level-1 to load.
  add_test(NAME bench_zombies.FailsWhenLevelOneDoesNotLoad
           COMMAND sh -c [=[
out=$("$0" --benchmark_min_time=0.001 --benchmark_filter=Frame/50 2>&1)
code=$?
printf '%s\n' "$out"
test "$code" -eq 1 && printf '%s\n' "$out" | grep -qE "template did not load|Level-1 did not load|content did not open"
]=] $<TARGET_FILE:bench_zombies>)
  set_tests_properties(bench_zombies.FailsWhenLevelOneDoesNotLoad PROPERTIES
    ENVIRONMENT "${VORNHAUL_TEST_ENV};VORNHAUL_CONTENT_DIR=${CMAKE_SOURCE_DIR}/tests/engine/reflect/broken_content")
endif()
