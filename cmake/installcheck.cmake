# Installs the build into a fresh prefix, or packs it as a DEB and unpacks that, then checks
# the desktop files as a desktop would see them.
#   cmake -DMODE=install|deb -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -DMAIN_SOURCE=... -P
# Prints "SKIPPED:" when a tool it needs is not installed.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} failed (${result}):\n${out}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

function(need tool)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message("SKIPPED: ${tool} is not installed")
        set(skip TRUE PARENT_SCOPE)
    endif()
endfunction()

set(skip FALSE)
need(desktop-file-validate)
need(appstreamcli)
if(MODE STREQUAL "deb")
    need(dpkg-deb)
endif()
if(skip)
    return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(MODE STREQUAL "deb")
    run(${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
    file(GLOB deb ${WORK_DIR}/*.deb)
    run(dpkg-deb -f ${deb} Depends)
    foreach(package libqt6widgets6 libqt6svg6 libqt6printsupport6 libqt6dbus6)
        if(NOT output MATCHES "(^|, )${package}( |,|$)")
            message(FATAL_ERROR "The package does not depend on ${package}: ${output}")
        endif()
    endforeach()
    run(dpkg-deb -x ${deb} ${WORK_DIR}/root)
    set(prefix ${WORK_DIR}/root/usr)
else()
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
    set(prefix ${WORK_DIR}/prefix)
endif()

set(desktop ${prefix}/share/applications/${APP_ID}.desktop)
set(metainfo ${prefix}/share/metainfo/${APP_ID}.metainfo.xml)
set(png ${prefix}/share/icons/hicolor/48x48/apps/${APP_ID}.png)
foreach(file ${prefix}/bin/molvane ${desktop} ${metainfo} ${png}
        ${prefix}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Not installed: ${file}")
    endif()
endforeach()

# The width and height of a PNG are the two big-endian words after its IHDR tag.
file(READ ${png} size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000003000000030")
    message(FATAL_ERROR "The PNG icon is not 48x48 (IHDR size ${size})")
endif()

file(STRINGS ${desktop} exec REGEX "^Exec=")
file(STRINGS ${desktop} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=molvane" OR NOT icon STREQUAL "Icon=${APP_ID}")
    message(FATAL_ERROR "The menu entry starts '${exec}' with '${icon}'")
endif()

# The running window finds its menu entry (and so its icon) by this name.
file(READ ${MAIN_SOURCE} main)
string(FIND "${main}" "setDesktopFileName(QStringLiteral(\"${APP_ID}\"))" at)
if(at EQUAL -1)
    message(FATAL_ERROR "main.cpp does not set the desktop file name to ${APP_ID}")
endif()

run(desktop-file-validate ${desktop})
if(output)
    message(FATAL_ERROR "desktop-file-validate:\n${output}")
endif()
run(appstreamcli validate --no-net ${metainfo})
message("${output}")
run(appstreamcli validate-tree --no-net ${prefix})
message("${output}")
file(REMOVE_RECURSE ${WORK_DIR})
