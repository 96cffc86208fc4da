# Generates the sample content afresh into FOLDER with GENERATOR (the content writer), and
# marks the folder complete only when the writer succeeded: readers take a folder without
# the mark for an unfinished one.
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${GENERATOR}" "${FOLDER}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The content writer failed (${result})")
endif()
file(TOUCH "${FOLDER}/.complete")
