# Most of a file's compile time goes into the headers every file includes: the standard library's,
# GLM's and the JSON library's. They are compiled once per build tree, in one precompiled header
# that every library and test program reuses (never our own headers, so each library still sees
# only the headers of the libraries it links). vornhaul_precompiled_headers(NAME HEADERS...)
# makes the target that builds one; it links what gives the headers their definitions (GLM's),
# which then match every user's.
function(vornhaul_precompiled_headers name)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/precompiled/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Builds the precompiled header of ${name}; it has no code of its own.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  if(VORNHAUL_PRECOMPILED_HEADERS)
    target_precompile_headers(${name} PRIVATE ${P_HEADERS})
  endif()
endfunction()

# vornhaul_use_precompiled_headers(TARGET DONOR) compiles TARGET's files with DONOR's header.
function(vornhaul_use_precompiled_headers target donor)
  if(VORNHAUL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

set(VORNHAUL_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp> <glm/mat4x4.hpp>
  <nlohmann/json.hpp> <fmt/format.h>)
vornhaul_precompiled_headers(vornhaul_common_headers HEADERS ${VORNHAUL_COMMON_HEADERS}
  LIBS glm_headers fmt::fmt nlohmann_json::nlohmann_json)
# Game code never sees the JSON library (it reads its data through the reflection), so its header
# leaves it out: a game file that reached for it would fail to build and show in its dependencies.
set(VORNHAUL_GAME_HEADERS ${VORNHAUL_COMMON_HEADERS})
list(REMOVE_ITEM VORNHAUL_GAME_HEADERS <nlohmann/json.hpp>)
vornhaul_precompiled_headers(vornhaul_game_headers HEADERS ${VORNHAUL_GAME_HEADERS} LIBS glm_headers fmt::fmt)

# vornhaul_library(NAME DIR [COMPONENTS | DEVELOPER_COMPONENTS]) makes one static library per folder
# of the tree.
#
# A library's headers are reachable only through its own include root, which holds a link to its
# folder and nothing else. A target sees the headers of the libraries it links and no others, so
# an include that crosses the layering the wrong way (engine -> game, or GL outside the renderer)
# fails to build instead of slipping in.
#
# COMPONENTS says the library's types register themselves for scene data (components, structs,
# asset kinds): every program that loads scenes then links it whole (vornhaul_link_scene_components).
# DEVELOPER_COMPONENTS does the same for the developer scenes' components, which a shipping build
# leaves out.
function(vornhaul_library name dir)
  cmake_parse_arguments(L "COMPONENTS;DEVELOPER_COMPONENTS" "" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endif()
  if(NOT sources)
    # A folder laid out before its first source is still a library with its place in the order; it
    # builds nothing, registers nothing and links nowhere whole until it has sources.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  if(name MATCHES "^game_")
    vornhaul_use_precompiled_headers(${name} vornhaul_game_headers)
  else()
    vornhaul_use_precompiled_headers(${name} vornhaul_common_headers)
  endif()
  if(L_COMPONENTS)
    vornhaul_component_libraries(${name})
  elseif(L_DEVELOPER_COMPONENTS)
    vornhaul_component_libraries(DEVELOPER ${name})
  endif()
  # Remembered for the check at the end of the configuration: a library that registers types but
  # was not declared would be dropped from the programs that load scenes.
  foreach(source ${sources})
    file(STRINGS ${source} registers REGEX "VORNHAUL_(COMPONENT|STRUCT)\\(|RegisterKind\\({" LIMIT_COUNT 1)
    if(registers)
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
      set_property(GLOBAL APPEND PROPERTY VORNHAUL_REGISTERING_LIBRARIES "${name}=${shown}")
      break()
    endif()
  endforeach()
endfunction()

# vornhaul_component_libraries([DEVELOPER] LIBS...) declares libraries defined elsewhere as component
# libraries (what COMPONENTS on vornhaul_library says); declaring one twice is harmless.
function(vornhaul_component_libraries)
  cmake_parse_arguments(C "DEVELOPER" "" "" ${ARGN})
  set(property VORNHAUL_COMPONENT_LIBRARIES)
  if(C_DEVELOPER)
    set(property VORNHAUL_DEVELOPER_COMPONENT_LIBRARIES)
  endif()
  get_property(known GLOBAL PROPERTY ${property})
  foreach(lib ${C_UNPARSED_ARGUMENTS})
    if(NOT lib IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY ${property} ${lib})
    endif()
  endforeach()
endfunction()

# vornhaul_link_scene_components(TARGET [SHIPPING]) links every component library into a program
# that loads the content's scenes or templates: the game, the scene tool, the tests and benchmarks
# that open real scenes. With SHIPPING the developer scenes' components stay out, as in a shipping
# build. The libraries are linked once the whole tree is configured, so the order in which folders
# declare them does not matter.
function(vornhaul_link_scene_components target)
  cmake_parse_arguments(S "SHIPPING" "" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VORNHAUL_SCENE_PROGRAMS ${target})
  set_property(TARGET ${target} PROPERTY VORNHAUL_SHIPPING_COMPONENTS ${S_SHIPPING})
endfunction()

# vornhaul_link_components(TARGET LIBS...) links libraries whose types register themselves for scene
# data. Nothing in the code names such a type's file (only scene files do), so the whole archive is
# linked: a plain static link would drop exactly the registrations the content needs. Unit tests
# name the few they need; programs that load real content use vornhaul_link_scene_components.
function(vornhaul_link_components target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    # One SHELL: option per library: CMake drops repeated plain options, which would leave every
    # library after the first linked the ordinary way.
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

# Runs at the end of the top-level CMakeLists.txt: every library is defined by then.
function(vornhaul_finish_scene_components)
  get_property(shipping GLOBAL PROPERTY VORNHAUL_COMPONENT_LIBRARIES)
  get_property(developer GLOBAL PROPERTY VORNHAUL_DEVELOPER_COMPONENT_LIBRARIES)
  get_property(registering GLOBAL PROPERTY VORNHAUL_REGISTERING_LIBRARIES)
  foreach(entry ${registering})
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 lib)
    list(GET entry 1 file)
    if(NOT lib IN_LIST shipping AND NOT lib IN_LIST developer)
      message(FATAL_ERROR "${lib}: ${file} registers types for scene data, but ${lib} is not a component "
                          "library, so programs that load scenes would leave them out. Add COMPONENTS (or "
                          "DEVELOPER_COMPONENTS) to its vornhaul_library().")
    endif()
  endforeach()
  get_property(programs GLOBAL PROPERTY VORNHAUL_SCENE_PROGRAMS)
  foreach(target ${programs})
    get_property(shipping_only TARGET ${target} PROPERTY VORNHAUL_SHIPPING_COMPONENTS)
    if(shipping_only)
      vornhaul_link_components(${target} ${shipping})
    else()
      vornhaul_link_components(${target} ${shipping} ${developer})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vornhaul_finish_scene_components)
