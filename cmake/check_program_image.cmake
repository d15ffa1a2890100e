# cmake -DOBJDUMP=<objdump> -DFILE=<tracewhirl.exe> -P cmake/check_program_image.cmake
#
# Fails unless the program is built for the GUI subsystem (it starts without
# a console window) and carries its manifest (per-monitor DPI awareness).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${OBJDUMP}" -p "${FILE}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FILE}: ${OBJDUMP} failed")
endif()
if(NOT dump MATCHES "Subsystem[ \t]+00000002")
  message(FATAL_ERROR "${FILE}: not a program of the Windows GUI subsystem")
endif()
file(STRINGS "${FILE}" awareness REGEX "<dpiAwareness[^>]*>PerMonitorV2")
if(NOT awareness)
  message(FATAL_ERROR "${FILE}: no manifest declaring per-monitor DPI awareness")
endif()
