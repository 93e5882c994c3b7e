# Fails when PROGRAM carries a library search path of its own: every library it needs is the
# system's, and a path there (even an empty entry, which means the current directory) only
# lets the loader find a stranger's library first.
execute_process(COMMAND readelf -d ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE dynamic
                ERROR_VARIABLE problem TIMEOUT 30)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf -d ${PROGRAM} failed (${status}): ${problem}")
endif()
if(NOT dynamic MATCHES "\\(NEEDED\\)")
    message(FATAL_ERROR "readelf -d ${PROGRAM} shows no dynamic section:\n${dynamic}")
endif()
if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
    message(FATAL_ERROR "${PROGRAM} carries a search path: ${CMAKE_MATCH_0}")
endif()
message(STATUS "${PROGRAM}: no RPATH, no RUNPATH")
