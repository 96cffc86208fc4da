# Registers a GoogleTest program with CTest one suite at a time.
#
# Starting a sanitizer test program costs about a second, so one process runs all the cases
# of a suite rather than one case each. The program lists its suites when CTest first needs
# them (and again whenever it is rebuilt), through cmake/ZezovListSuites.cmake:
#   - each suite is a test named after the folder it tests and the suite ("game/match/
#     HudFrameTest"), running the suite's cases that are not long runs;
#   - each case with "LongRun" in its name is a test of its own ("<folder>/Suite.Case")
#     labelled "long", with a limit of 20 minutes: these run the whole game for thousands of
#     frames.
# The failure report of a suite is the program's own output: gtest names each failed case.
#
# zezov_add_test_suites(<program> FOLDER <folder> [ENVIRONMENT NAME=value...]
#                       [FIXTURES fixture...])
#   FOLDER: the folder the program tests, which begins the names of its tests.
#   ENVIRONMENT: variables every test of the program runs with.
#   FIXTURES: CTest fixtures that must be set up before any test of the program runs.
function(zezov_add_test_suites program)
  cmake_parse_arguments(ARG "" "FOLDER" "ENVIRONMENT;FIXTURES" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${program}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(zezov_suites_settings [==[${include_file}]==])
set(zezov_suites_program [==[$<TARGET_FILE:${program}>]==])
set(zezov_suites_list [==[${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake]==])
set(zezov_suites_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(zezov_suites_prefix [==[${ARG_FOLDER}/]==])
set(zezov_suites_environment [==[${ARG_ENVIRONMENT}]==])
set(zezov_suites_fixtures [==[${ARG_FIXTURES}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/ZezovListSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
