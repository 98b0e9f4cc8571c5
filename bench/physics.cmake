# The physics step of a busy level, through our layer and in Bullet alone for comparison. The
# Bullet half links Bullet itself; the engine half reaches it only through engine_physics.
vornhaul_bench(bench_physics
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_physics.cpp ${CMAKE_CURRENT_SOURCE_DIR}/raw_bullet_scene.cpp
  LIBS engine_core bullet)
# Collider and body types register themselves for scene data; the whole archives are linked.
vornhaul_link_components(bench_physics engine_reflect engine_physics)
