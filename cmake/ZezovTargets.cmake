# Build helpers shared by every folder of the project.
#
# Every engine folder is one static library named after its path ("game/match" gives
# zezov_game_match). Sources are picked up by folder so that adding a class means adding
# its header and source pair, nothing else.

function(zezov_set_common_flags)
  add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)
  if(ZEZOV_SANITIZE OR ZEZOV_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(ZEZOV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endfunction()

# zezov_library(<folder> [DEPS lib...] [PUBLIC_LINK ...])
# Builds every .cpp directly in the folder into zezov_<folder>. Files listed in EXCLUDE
# (relative to the folder) stay out, e.g. a program's main.
function(zezov_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  string(REPLACE "/" "_" name "zezov_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  list(APPEND sources ${ARG_SOURCES})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZEZOV_LIBRARIES ${name})
endfunction()

# All engine libraries known so far, in the order they were declared.
function(zezov_all_libraries out)
  get_property(libs GLOBAL PROPERTY ZEZOV_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
