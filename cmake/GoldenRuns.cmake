# Every golden run through one build of the program: each <name>.in of DATA
# typed on standard input, with the options of <name>.args if there is one,
# must write <name>.out byte for byte and exit with status 0.
#   cmake -DPROGRAM=... -DDATA=... -DWORK=... [-DEMULATOR=...] -P cmake/GoldenRuns.cmake
# EMULATOR (a command and its options, separated by blanks) runs a program
# built for another processor, as a cross build's CMAKE_CROSSCOMPILING_EMULATOR.
# The tests of tests/program run the dynamic program; this runs another link
# of the same objects (the bench build's static one) through the same files.
separate_arguments(EMULATOR UNIX_COMMAND "${EMULATOR}")
file(GLOB inputs ${DATA}/*.in)
if(NOT inputs)
  message(FATAL_ERROR "no golden inputs in ${DATA}")
endif()
file(MAKE_DIRECTORY ${WORK})
set(failed "")
foreach(input ${inputs})
  get_filename_component(name ${input} NAME_WE)
  set(arguments "")
  if(EXISTS ${DATA}/${name}.args)
    file(READ ${DATA}/${name}.args arguments)
    string(STRIP "${arguments}" arguments)
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
  endif()
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${arguments} INPUT_FILE ${input}
                  OUTPUT_FILE ${WORK}/${name}.out RESULT_VARIABLE status
                  WORKING_DIRECTORY ${WORK})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}.out
                          ${DATA}/${name}.out RESULT_VARIABLE differs)
  if(NOT status EQUAL 0)
    list(APPEND failed "${name}: exit status ${status}")
  elseif(differs)
    list(APPEND failed "${name}: other bytes, in ${WORK}/${name}.out")
  endif()
endforeach()
list(LENGTH inputs count)
if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "${PROGRAM}: golden runs that differ:\n  ${failed}")
endif()
message(STATUS "${count} golden runs through ${PROGRAM}: the same bytes")
