# Build helpers shared by every folder of the project.
#
# Every engine folder is one static library named after its path ("game/match" gives
# zezov_game_match). Sources are picked up by folder so that adding a class means adding
# its header and source pair, nothing else.

include(${CMAKE_CURRENT_LIST_DIR}/ZezovUnityGroups.cmake)

function(zezov_set_common_flags)
  add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)
  # mold, where it is installed, links the large test and sanitizer programs several times
  # faster than the default linker.
  find_program(ZEZOV_MOLD ld.mold)
  if(ZEZOV_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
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
    # Line tables are all a fuzzer's reports need; full debug information costs a tenth of
    # the fuzz build's compile time.
    add_compile_options(-fsanitize=fuzzer-no-link -gline-tables-only)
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
  zezov_unity_sources(${name} sources ${sources})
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

# zezov_unity_sources(<target> <out-var> <source>...)
# Compiles the sources of a target a batch at a time: each batch is one translation unit that
# includes up to ZEZOV_UNITY_BATCH of them, so that the standard and engine headers they share
# are parsed, and their inline code generated, once a batch instead of once a file; most of a
# file's compile time is those headers. The batch files name their sources relative to the
# project's root, so that every clone of the project writes the same batches and the
# compiler cache serves them all.
# Sources with compile options of their own are batched only with sources that have the same
# options, and the batch takes them. cmake/ZezovUnityGroups.cmake lists the sources compiled
# alone (each brings something that scripts/unity-groups.py does not prove harmless to the
# others) and keeps apart those of which one would change what another means
# (scripts/unity-groups.py says how).
# With ZEZOV_UNITY_BUILD off, every source is compiled alone (quicker to rebuild one file).
function(zezov_unity_sources target out)
  set(sources ${ARGN})
  if(NOT ZEZOV_UNITY_BUILD)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  set(result "")
  set(keys "")
  foreach(src ${sources})
    get_filename_component(src_name ${src} NAME)
    file(RELATIVE_PATH src_folder ${PROJECT_SOURCE_DIR} ${src})
    get_filename_component(src_folder ${src_folder} DIRECTORY)
    string(REPLACE "/" "_" src_folder "${src_folder}")
    if(src_name IN_LIST ZEZOV_UNITY_ALONE_${src_folder} OR NOT src MATCHES "\\.cpp$")
      list(APPEND result ${src})
      continue()
    endif()
    get_source_file_property(options ${src} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    # A source in a set apart is batched only with its set.
    set(apart "")
    foreach(set_number ${ZEZOV_UNITY_SETS_${src_folder}})
      if(src_name IN_LIST ZEZOV_UNITY_SET${set_number}_${src_folder})
        set(apart ${set_number})
      endif()
    endforeach()
    # Options are a list themselves: the key joins them, behind a mark that keeps it non-empty.
    string(REPLACE ";" " " key "set:${apart} options:${options}")
    list(FIND keys "${key}" group)
    if(group EQUAL -1)
      list(LENGTH keys group)
      list(APPEND keys "${key}")
      set(options_${group} "${options}")
      set(group_${group} "")
    endif()
    list(APPEND group_${group} ${src})
  endforeach()
  list(LENGTH keys group_count)
  set(batch_number 0)
  foreach(group RANGE ${group_count})
    if(group EQUAL group_count)
      break()
    endif()
    set(options "${options_${group}}")
    set(batched ${group_${group}})
    list(LENGTH batched count)
    if(count LESS 2)
      list(APPEND result ${batched})
      continue()
    endif()
    # As few batches as the batch size allows, their sizes as even as can be.
    math(EXPR batches "(${count} + ${ZEZOV_UNITY_BATCH} - 1) / ${ZEZOV_UNITY_BATCH}")
    set(index 0)
    foreach(batch RANGE 1 ${batches})
      math(EXPR end "${count} * ${batch} / ${batches}")
      set(content "// Made by the build: one translation unit for several sources of ${target}.\n")
      while(index LESS end)
        list(GET batched ${index} src)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${src})
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR index "${index} + 1")
      endwhile()
      math(EXPR batch_number "${batch_number} + 1")
      set(batch_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${batch_number}.cpp)
      # Written only when it changes, so that configuring again rebuilds nothing.
      file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}")
      if(options)
        set_source_files_properties(${batch_file} PROPERTIES COMPILE_OPTIONS "${options}")
      endif()
      list(APPEND result ${batch_file})
    endforeach()
    # The sources stay in the target, for editors and so that a change to one rebuilds its
    # batch, but are not compiled on their own.
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    list(APPEND result ${batched})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
