# Run by CTest (see ZezovTestSuites.cmake): declares the tests of one GoogleTest program,
# listing its suites first when the program is newer than the last list.
# In: zezov_suites_settings (the file that sets these), zezov_suites_program, zezov_suites_list, zezov_suites_directory, zezov_suites_prefix
#     (which begins every test's name), zezov_suites_environment, zezov_suites_fixtures.

if(NOT EXISTS "${zezov_suites_program}")
  get_filename_component(zezov_missing "${zezov_suites_program}" NAME)
  add_test(${zezov_missing}_NOT_BUILT ${zezov_missing}_NOT_BUILT)
  return()
endif()

# Writes one test: its name, the gtest filter it runs, and whether it is a long run.
function(zezov_suites_entry out name filter long)
  set(environment ${zezov_suites_environment} "ZEZOV_TEST_ENTRY=${name}")
  string(APPEND script
         "add_test([==[${name}]==] [==[${zezov_suites_program}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${zezov_suites_directory}]==]"
         " ENVIRONMENT [==[${environment}]==]")
  if(long)
    string(APPEND script " LABELS long TIMEOUT 1200")
  else()
    # A whole suite in one process: give it the time of many cases.
    string(APPEND script " TIMEOUT 1500")
  endif()
  if(zezov_suites_fixtures)
    string(APPEND script " FIXTURES_REQUIRED [==[${zezov_suites_fixtures}]==]")
  endif()
  string(APPEND script ")\n")
  set(${out} "${${out}}${script}" PARENT_SCOPE)
endfunction()

# The list is made again when the program, its settings or this script change.
if(NOT EXISTS "${zezov_suites_list}" OR "${zezov_suites_program}" IS_NEWER_THAN "${zezov_suites_list}"
   OR "${zezov_suites_settings}" IS_NEWER_THAN "${zezov_suites_list}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${zezov_suites_list}")
  # A large sanitizer program may take several seconds to list its tests on a busy machine.
  execute_process(COMMAND "${zezov_suites_program}" --gtest_list_tests
                  WORKING_DIRECTORY "${zezov_suites_directory}"
                  TIMEOUT 300
                  OUTPUT_VARIABLE zezov_listing
                  ERROR_VARIABLE zezov_listing_errors
                  RESULT_VARIABLE zezov_listing_result)
  if(NOT zezov_listing_result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${zezov_suites_program} failed "
                        "(${zezov_listing_result}):\n${zezov_listing}${zezov_listing_errors}")
  endif()

  # Suite lines end in "." and case lines are indented; a "#" starts the parameters of a
  # typed or value-parameterised test, which the names do not need. Characters that CMake
  # lists treat specially go before the text becomes a list of lines.
  string(REGEX REPLACE "[;[]" "" zezov_listing "${zezov_listing}")
  string(REGEX REPLACE "]" "" zezov_listing "${zezov_listing}")
  string(REPLACE "\n" ";" zezov_lines "${zezov_listing}")
  set(zezov_suites "")
  set(zezov_suite "")
  foreach(line IN LISTS zezov_lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ .]+)\\.$")
      set(zezov_suite "${CMAKE_MATCH_1}")
      list(APPEND zezov_suites "${zezov_suite}")
      set(zezov_short_${zezov_suite} OFF)
      set(zezov_long_${zezov_suite} "")
    elseif(line MATCHES "^  ([^ ]+)$" AND zezov_suite)
      set(full "${zezov_suite}.${CMAKE_MATCH_1}")
      if(full MATCHES "LongRun")
        list(APPEND zezov_long_${zezov_suite} "${full}")
      else()
        set(zezov_short_${zezov_suite} ON)
      endif()
    endif()
  endforeach()

  set(zezov_script "")
  foreach(suite IN LISTS zezov_suites)
    if(zezov_short_${suite})
      zezov_suites_entry(zezov_script "${zezov_suites_prefix}${suite}" "${suite}.*-*LongRun*" OFF)
    endif()
    foreach(full IN LISTS zezov_long_${suite})
      zezov_suites_entry(zezov_script "${zezov_suites_prefix}${full}" "${full}" ON)
    endforeach()
  endforeach()
  file(WRITE "${zezov_suites_list}" "${zezov_script}")
endif()

include("${zezov_suites_list}")
