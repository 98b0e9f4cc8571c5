# vornhaul_library(NAME DIR [SOURCES...]) makes one static library per folder of the tree.
#
# A library's headers are reachable only through its own include root, which holds a link to its
# folder and nothing else. A target sees the headers of the libraries it links and no others, so
# an include that crosses the layering the wrong way (engine -> game, or GL outside the renderer)
# fails to build instead of slipping in.
function(vornhaul_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
  else()
    # A folder laid out before its first source (or holding headers only) is still a library with
    # its place in the order; it builds nothing until it has sources.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
  endif()
endfunction()

# vornhaul_link_components(TARGET LIBS...) links libraries whose types register themselves for scene
# data. Nothing in the code names such a type's file (only scene files do), so the whole archive is
# linked: a plain static link would drop exactly the registrations the content needs.
function(vornhaul_link_components target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    # One SHELL: option per library: CMake drops repeated plain options, which would leave every
    # library after the first linked the ordinary way.
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()
