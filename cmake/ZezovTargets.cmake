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
  if(ZEZOV_SANITIZE)
    # The sanitizers' metadata makes a position-independent program carry millions of
    # relocations, which cost every start of a test program over a second of processor time;
    # at fixed addresses the linker resolves them once.
    add_link_options(-no-pie)
  endif()
  if(ZEZOV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endfunction()

# zezov_library(<folder> [DEPS lib...] [EXCLUDE file...])
# Builds every .cpp directly in the folder into zezov_<folder>. Files listed in EXCLUDE
# (relative to the folder) stay out, e.g. a program's main. Files named Sdl*.cpp are the
# SDL2 backends: built, and SDL2 linked, only when SDL2 is installed (ZEZOV_HAVE_SDL is
# then defined for the folder's code). A folder without sources yet gives an interface
# library, so that tests and dependants can name it already.
function(zezov_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  string(REPLACE "/" "_" name "zezov_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  file(GLOB sdl_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Sdl*.cpp)
  if(NOT ZEZOV_HAVE_SDL AND sdl_sources)
    list(REMOVE_ITEM sources ${sdl_sources})
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    # The engine libraries call each other in cycles; repeating them on the link line lets
    # the linker find what a library pulled in late still needs.
    set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    if(ZEZOV_HAVE_SDL AND sdl_sources)
      target_link_libraries(${name} PUBLIC SDL2::SDL2)
      target_compile_definitions(${name} PUBLIC ZEZOV_HAVE_SDL=1)
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY ZEZOV_LIBRARIES ${name})
endfunction()

# All engine libraries known so far, in the order they were declared.
function(zezov_all_libraries out)
  get_property(libs GLOBAL PROPERTY ZEZOV_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
