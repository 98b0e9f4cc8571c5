# Level-1 with its full population, played through by the autopilot as the headless game plays it:
# the frame's parts at the start crowd and at the finish horde, and the run's speed. It plays the
# shipped level, so it links every component the shipped scenes use.
vornhaul_bench(bench_horde SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_horde.cpp
  LIBS engine_app engine_core engine_reflect engine_nav sdk_services app_run game_level game_state game_zombies)
vornhaul_link_scene_components(bench_horde SHIPPING)

if(VORNHAUL_TESTS)
  # A run that cannot start fails the program, and so its smoke test: here the content has no
  # Level-1 to play.
  add_test(NAME bench_horde.FailsWhenLevelOneCannotStart
           COMMAND sh -c [=[
out=$("$0" 2>&1)
code=$?
printf '%s\n' "$out"
test "$code" -eq 1 && printf '%s\n' "$out" | grep -qF "the run did not play"
]=] $<TARGET_FILE:bench_horde>)
  set_tests_properties(bench_horde.FailsWhenLevelOneCannotStart PROPERTIES
    ENVIRONMENT "${VORNHAUL_TEST_ENV};VORNHAUL_CONTENT_DIR=${CMAKE_SOURCE_DIR}/tests/engine/reflect/broken_content")
endif()
