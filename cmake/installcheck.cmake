# Installs the build into a fresh prefix, or packs it as a DEB and unpacks that, then checks
# the desktop files as a desktop would see them.
#   cmake -DMODE=install|deb -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=...
#         [-DBUILD_TYPE=...] -P
# Prints "SKIPPED:" when a tool it needs is not installed. The package is checked by lintian
# too where that is installed; a Release build's program must be hardened.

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
need(readelf)
if(MODE STREQUAL "deb")
    need(dpkg-deb)
    need(dpkg-parsechangelog)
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
    foreach(package libqt6widgets6 libqt6svg6 libqt6printsupport6 libqt6dbus6 qt6-wayland)
        if(NOT output MATCHES "(^|, )${package}( |,|$)")
            message(FATAL_ERROR "The package does not depend on ${package}: ${output}")
        endif()
    endforeach()
    run(dpkg-deb -f ${deb} Version)
    string(STRIP "${output}" version)
    run(dpkg-deb -f ${deb} Description)
    string(REPEAT "[^\n]" 81 longLine)
    if(output MATCHES "${longLine}[^\n]*")
        message(FATAL_ERROR "A line of the description is longer than 80: '${CMAKE_MATCH_0}'")
    endif()
    run(dpkg-deb -x ${deb} ${WORK_DIR}/root)
    set(prefix ${WORK_DIR}/root/usr)
    set(doc ${prefix}/share/doc/molvane)
    foreach(file ${doc}/copyright ${doc}/changelog.Debian.gz)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "Not in the package: ${file}")
        endif()
    endforeach()
    # dpkg-parsechangelog reads only plain files.
    run(gzip -dc ${doc}/changelog.Debian.gz)
    file(WRITE ${WORK_DIR}/changelog "${output}")
    run(dpkg-parsechangelog -l ${WORK_DIR}/changelog -S Version)
    string(STRIP "${output}" logged)
    if(NOT logged STREQUAL version)
        message(FATAL_ERROR "The changelog names ${logged}, the package is ${version}")
    endif()
    find_program(lintian lintian)
    if(lintian)
        execute_process(COMMAND ${lintian} --fail-on error,warning ${deb}
                        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
        message("lintian:\n${out}")
        if(NOT result EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
            message(FATAL_ERROR "lintian finds errors or warnings in the package")
        endif()
    else()
        message("lintian is not installed; the package was not linted")
    endif()
else()
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
    set(prefix ${WORK_DIR}/prefix)
endif()

set(desktop ${prefix}/share/applications/${APP_ID}.desktop)
set(metainfo ${prefix}/share/metainfo/${APP_ID}.metainfo.xml)
set(png ${prefix}/share/icons/hicolor/48x48/apps/${APP_ID}.png)
set(manpage ${prefix}/share/man/man1/molvane.1.gz)
foreach(file ${prefix}/bin/molvane ${desktop} ${metainfo} ${png}
        ${prefix}/share/icons/hicolor/scalable/apps/${APP_ID}.svg ${manpage})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Not installed: ${file}")
    endif()
endforeach()

# The installed program finds Qt where the system keeps it, never beside itself.
run(readelf -d ${prefix}/bin/molvane)
set(dynamic "${output}")
if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
    message(FATAL_ERROR "The installed program carries ${CMAKE_MATCH_0}")
endif()
if(BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    run(readelf -lW --dyn-syms ${prefix}/bin/molvane)
    if(NOT dynamic MATCHES "BIND_NOW" OR NOT output MATCHES "GNU_RELRO"
       OR NOT output MATCHES "__stack_chk_fail")
        message(FATAL_ERROR "The ${BUILD_TYPE} program is not hardened (relro, bind now, "
                            "stack protector):\n${dynamic}")
    endif()
endif()

# The width and height of a PNG are the two big-endian words after its IHDR tag.
file(READ ${png} size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000003000000030")
    message(FATAL_ERROR "The PNG icon is not 48x48 (IHDR size ${size})")
endif()

file(STRINGS ${desktop} exec REGEX "^Exec=")
file(STRINGS ${desktop} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=molvane %F;Exec=molvane --quick-add" OR NOT icon STREQUAL "Icon=${APP_ID}")
    message(FATAL_ERROR "The menu entry starts '${exec}' with '${icon}'")
endif()

run(desktop-file-validate ${desktop})
if(output)
    message(FATAL_ERROR "desktop-file-validate:\n${output}")
endif()
run(appstreamcli validate --pedantic --no-net ${metainfo})
message("${output}")
run(appstreamcli validate-tree --pedantic --no-net ${prefix})
message("${output}")
# The installed program loads its window module from beside its own libraries, not from the
# build: a list that is not there is told once the window's part has started.
file(GLOB_RECURSE module ${prefix}/lib*/molvane-window.so)
if(NOT module)
    message(FATAL_ERROR "Not installed: the window module molvane-window.so")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/lists)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LD_DEBUG=files
                HOME=${WORK_DIR} XDG_CONFIG_HOME=${WORK_DIR}/config
                ${prefix}/bin/molvane --lists ${WORK_DIR}/lists --list Nope
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 2 OR NOT out MATCHES "no list Nope"
   OR NOT out MATCHES "file=${prefix}/bin/\\.\\./[^ ]*/molvane-window\\.so ")
    string(REGEX MATCHALL "[^\n]*(molvane|Nope)[^\n]*" said "${out}")
    message(FATAL_ERROR "The installed program did not load ${module} (${result}):\n${said}")
endif()

# A file manager finds the type of a list file, in any letter case, and the menu entry for it.
set(mime ${prefix}/share/mime/packages/${APP_ID}.xml)
if(NOT EXISTS ${mime})
    message(FATAL_ERROR "Not installed: ${mime}")
endif()
file(STRINGS ${desktop} types REGEX "^MimeType=")
find_program(xdg_mime xdg-mime)
find_program(update_mime update-mime-database)
find_program(mimetype mimetype)
if(xdg_mime AND update_mime AND mimetype)
    set(data ${WORK_DIR}/xdg-data)
    file(MAKE_DIRECTORY ${data}/mime/packages)
    file(COPY ${mime} DESTINATION ${data}/mime/packages)
    run(${update_mime} ${data}/mime)
    file(WRITE ${WORK_DIR}/Shop.MV3 "#  bread\r\n")
    # Without a desktop named, xdg-mime asks shared-mime-info's database through mimetype.
    run(${CMAKE_COMMAND} -E env --unset=XDG_CURRENT_DESKTOP --unset=DESKTOP_SESSION
        XDG_DATA_HOME=${data} XDG_DATA_DIRS=/usr/share ${xdg_mime} query filetype
        ${WORK_DIR}/Shop.MV3)
    string(STRIP "${output}" type)
    if(type STREQUAL "" OR NOT types MATCHES "^MimeType=${type}[^a-z-]")
        message(FATAL_ERROR "A list file is of type '${type}'; the menu entry opens '${types}'")
    endif()
else()
    message("xdg-mime, update-mime-database or mimetype is missing; the type was not queried")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
