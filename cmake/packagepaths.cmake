# Builds the sources as a package is built (Release, no tests), packs a DEB and unpacks it:
# nothing it installs names a path of the build machine, and its program takes no module that
# the environment names. The program of the build under test refuses the package's module, as
# it comes from another build.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DGENERATOR=... -DPROGRAM=... -P
# Prints "SKIPPED:" when a tool it needs is not installed.

include(${CMAKE_CURRENT_LIST_DIR}/scriptrun.cmake)

foreach(tool dpkg-deb strings)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message("SKIPPED: ${tool} is not installed")
        return()
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DBUILD_TESTING=OFF)
run(${CMAKE_COMMAND} --build ${build} -j 4)
run(${CMAKE_CPACK_COMMAND} -G DEB --config ${build}/CPackConfig.cmake -B ${WORK_DIR}/package)
file(GLOB deb ${WORK_DIR}/package/*.deb)
run(dpkg-deb -x ${deb} ${WORK_DIR}/root)

# Texts in UTF-8 and in UTF-16, as Qt keeps its string literals.
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${WORK_DIR}/root/*)
foreach(file ${installed})
    foreach(encoding s l)
        run(strings -a -e ${encoding} ${file})
        foreach(path ${SOURCE_DIR} ${BUILD_DIR} ${WORK_DIR} MOLVANE_WINDOW_MODULE)
            string(FIND "${output}" "${path}" at)
            if(NOT at EQUAL -1)
                message(FATAL_ERROR "The package's ${file} holds ${path}")
            endif()
        endforeach()
    endforeach()
endforeach()

file(GLOB_RECURSE module ${WORK_DIR}/root/*/molvane-window.so)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen HOME=${WORK_DIR}
                XDG_CONFIG_HOME=${WORK_DIR}/config MOLVANE_WINDOW_MODULE=${module}
                ${PROGRAM} --lists ${WORK_DIR} --list Nope
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 1 OR NOT out MATCHES "molvane: cannot load the window: [^\n]*molvane-window\\.so comes from another build")
    message(FATAL_ERROR "The program took a module of another build (${result}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
