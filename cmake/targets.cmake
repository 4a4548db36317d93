# The few shapes of target that the tree is made of.

# Carries the precompiled standard headers, which are most of the cost of a small source file.
add_library(kz_standard_headers OBJECT cmake/standard_headers.cpp)
set(KZ_STANDARD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <deque> <functional> <map> <memory> <optional>
    <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
target_precompile_headers(kz_standard_headers PRIVATE ${KZ_STANDARD_HEADERS})

# Linking this brings in the object files of every engine folder. Calls run both ways between the
# folders, so they are linked together or not at all.
add_library(kz_engine INTERFACE)
target_include_directories(kz_engine INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
# A program that carries the engine carries the platform layer's one copy, which the shared
# libraries it loads (packages, network components) take from it.
target_link_options(kz_engine INTERFACE
                    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-rdynamic>)

# kz_sources(<variable>): the source files in and below the calling folder.
function(kz_sources variable)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.S)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# kz_engine_folder(<target> [EXCLUDE <regex>]): the calling folder as one object library.
function(kz_engine_folder target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" EXCLUDE "")
  kz_sources(sources)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${ARG_EXCLUDE})
  endif()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_precompile_headers(${target} REUSE_FROM kz_standard_headers)
  target_link_libraries(kz_engine INTERFACE ${target} $<TARGET_OBJECTS:${target}>)
endfunction()

# kz_optimise_when_checked(<folder>...): for inner loops that make unoptimised tests crawl.
function(kz_optimise_when_checked)
  if(NOT KZ_CHECKED)
    return()
  endif()
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -O1
                                                      SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

# kz_add_subdirectories(<pattern>...): every matching folder that has a CMakeLists.txt.
function(kz_add_subdirectories)
  foreach(pattern IN LISTS ARGN)
    file(GLOB lists CONFIGURE_DEPENDS ${pattern}/CMakeLists.txt)
    foreach(list IN LISTS lists)
      cmake_path(GET list PARENT_PATH folder)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()
