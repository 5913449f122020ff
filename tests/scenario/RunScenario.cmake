# Runs one scenario script at one screen size with a fresh save folder (with
# NAME.opt in it as "global.opt" where the script has one beside it) and
# checks the exit code, the pictures it takes against the stored ones, and the
# events the program took (with their times) and the screens it showed where
# the script has a NAME.events file beside it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save)
set(ENV{BRASTLE_PROGRAM_DIR} ${PROGRAM_DIR})
set(ENV{BRASTLE_SAVE_DIR} ${WORK}/save)
set(ENV{BRASTLE_SCREEN} ${SIZE})
get_filename_component(folder ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
# A prepared options file (progress, scores) beside the script is the run's.
if(EXISTS ${folder}/${name}.opt)
  file(COPY_FILE ${folder}/${name}.opt ${WORK}/save/global.opt)
endif()
# A command that prepares the save folder (a saved mission) before the run.
if(DEFINED PREPARE)
  execute_process(COMMAND ${PREPARE} RESULT_VARIABLE prepared ERROR_VARIABLE prepare_errors)
  if(NOT prepared EQUAL 0)
    message(FATAL_ERROR "preparing the save folder failed (${prepared})\n${prepare_errors}")
  endif()
endif()
# NAME.SIZE.events where timings differ by screen size, else NAME.events.
set(events_file ${folder}/${name}.${SIZE}.events)
if(NOT EXISTS ${events_file})
  set(events_file ${folder}/${name}.events)
endif()
if(EXISTS ${events_file})
  set(ENV{BRASTLE_TRACE_EVENTS} 1)
endif()
execute_process(COMMAND ${RUNNER} ${SCRIPT} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code
                ERROR_VARIABLE errors)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}\n${errors}")
endif()
if(NOT EXISTS ${WORK}/save/global.opt AND EXPECTED EQUAL 0)
  message(FATAL_ERROR "the options file was not written at exit")
endif()
if(EXISTS ${events_file})
  string(REGEX MATCHALL "brastle: (note|[0-9]+) [^\n]*\n" taken "${errors}")
  string(JOIN "" taken ${taken})
  file(READ ${events_file} expected_events)
  if(NOT taken STREQUAL expected_events)
    file(WRITE ${WORK}/taken.events "${taken}")
    message(FATAL_ERROR "the events differ from ${events_file}; the run's are in "
                        "${WORK}/taken.events\n${errors}")
  endif()
endif()

# Every "png FILE" of the script against expected/NAME/SIZE/FILE, byte for byte
# (the PNG writer is deterministic).
if("$ENV{BRASTLE_UPDATE_EXPECTED}" STREQUAL "1")
  set(UPDATE ON)
endif()
file(STRINGS ${SCRIPT} picture_lines REGEX "^png ")
foreach(line ${picture_lines})
  string(REGEX REPLACE "^png +([^ ]+).*" "\\1" picture "${line}")
  set(taken_picture ${WORK}/${picture})
  set(stored_picture ${EXPECTED_PICTURES}/${picture})
  if(NOT EXISTS ${taken_picture})
    message(FATAL_ERROR "the run took no picture ${picture}")
  endif()
  if(UPDATE)
    file(MAKE_DIRECTORY ${EXPECTED_PICTURES})
    file(COPY_FILE ${taken_picture} ${stored_picture})
    message(STATUS "stored ${stored_picture}")
  elseif(NOT EXISTS ${stored_picture})
    message(FATAL_ERROR "no expected picture ${stored_picture}; the run's is ${taken_picture} "
                        "(look at it, then store it with -DBRASTLE_UPDATE_EXPECTED=ON)")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${taken_picture} ${stored_picture}
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${taken_picture} differs from ${stored_picture}")
    endif()
  endif()
endforeach()
