# Installs Molvane as a desktop program (menu entry, icons, AppStream metainfo) and packages it
# as a DEB. Included from the top CMakeLists.txt after src/, whose targets it uses.

# MOLVANE_APP_ID, set beside the project's version, names the menu entry, the icons and the
# metainfo; the program reads the same one from the build.
# The date of the release named by the project's version, also as the Debian changelog has it.
set(MOLVANE_RELEASE_DATE "2026-12-22")
# Two builds of one commit make the same package: the files' times in it and the changelog's
# date are the last commit's (SOURCE_DATE_EPOCH where the environment sets one; the release's
# outside a git checkout). Configured again at each commit.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(MOLVANE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    set(MOLVANE_SOURCE_DATE_EPOCH 1797940800)
    find_package(Git QUIET)
    if(GIT_EXECUTABLE)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE gitResult
                        OUTPUT_VARIABLE lastCommit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute
                                --git-path logs/HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE headLog OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(gitResult EQUAL 0 AND lastCommit MATCHES "^[0-9]+$")
            set(MOLVANE_SOURCE_DATE_EPOCH ${lastCommit})
        endif()
        if(EXISTS "${headLog}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headLog})
        endif()
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${MOLVANE_SOURCE_DATE_EPOCH})
endif()
string(TIMESTAMP MOLVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
unset(ENV{SOURCE_DATE_EPOCH})
set(MOLVANE_COPYRIGHT_YEARS 2026)
# The first packaging of this version; raised when only the package changes.
set(MOLVANE_DEB_REVISION 1)
set(MOLVANE_DEB_VERSION "${PROJECT_VERSION}-${MOLVANE_DEB_REVISION}")
# Pages of the maker's site, for the metainfo and the manual page.
set(MOLVANE_HELP_URL "${MOLVANE_WEB}molvane/help/")
set(MOLVANE_BUGS_URL "${MOLVANE_WEB}molvane/bugs/")
set(MOLVANE_SCREENSHOT_URL "${MOLVANE_WEB}molvane/screenshots/")
# The window's fixed client size at 96 dots per inch (7680 x 5415 twips).
set(MOLVANE_SCREENSHOT_WIDTH 512)
set(MOLVANE_SCREENSHOT_HEIGHT 361)

set(MOLVANE_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(MOLVANE_ICON_SVG ${PROJECT_SOURCE_DIR}/src/resources/molvane.svg)
set(MOLVANE_GENERATED_DIST ${PROJECT_BINARY_DIR}/dist)

# The type of list files, which the menu entry opens.
set(MOLVANE_MIME_TYPE "text/x-molvane-list")
configure_file(${MOLVANE_DIST_DIR}/molvane.mime.xml.in
               ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.xml @ONLY)
configure_file(${MOLVANE_DIST_DIR}/molvane.desktop.in
               ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.desktop @ONLY)
configure_file(${MOLVANE_DIST_DIR}/molvane.metainfo.xml.in
               ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.metainfo.xml @ONLY)
# The desktop's search over the lists: the shell reads the .ini, the bus starts the program.
string(REPLACE "." "/" MOLVANE_SEARCH_PATH "/${MOLVANE_APP_ID}/SearchProvider")
configure_file(${MOLVANE_DIST_DIR}/searchprovider.ini.in
               ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.search-provider.ini @ONLY)

# Debian wants the manual page and the changelog compressed, without a time stamp.
find_program(MOLVANE_GZIP gzip REQUIRED)
set(MOLVANE_MAN_PAGE ${MOLVANE_GENERATED_DIST}/molvane.1)
set(MOLVANE_CHANGELOG ${MOLVANE_GENERATED_DIST}/changelog.Debian)
configure_file(${MOLVANE_DIST_DIR}/molvane.1 ${MOLVANE_MAN_PAGE} @ONLY)
configure_file(${MOLVANE_DIST_DIR}/changelog.in ${MOLVANE_CHANGELOG} @ONLY)
configure_file(${MOLVANE_DIST_DIR}/copyright.in ${MOLVANE_GENERATED_DIST}/copyright @ONLY)
foreach(file ${MOLVANE_MAN_PAGE} ${MOLVANE_CHANGELOG})
    add_custom_command(OUTPUT ${file}.gz
        COMMAND ${MOLVANE_GZIP} -9nfk ${file}
        DEPENDS ${file}
        COMMENT "Compressing ${file}")
    list(APPEND MOLVANE_COMPRESSED ${file}.gz)
endforeach()
add_custom_target(molvane_docs ALL DEPENDS ${MOLVANE_COMPRESSED})

# The fixed-size icons are rendered from the scalable one, so that they never differ.
add_executable(molvane_svgtopng ${MOLVANE_DIST_DIR}/svgtopng.cpp)
target_link_libraries(molvane_svgtopng PRIVATE Qt6::Gui Qt6::Svg molvane_warnings)
set(MOLVANE_ICON_SIZES 16 24 32 48 64 128 256)
set(MOLVANE_ICON_PNGS)
foreach(size ${MOLVANE_ICON_SIZES})
    set(png ${MOLVANE_GENERATED_DIST}/icons/${size}x${size}/${MOLVANE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MOLVANE_GENERATED_DIST}/icons/${size}x${size}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
                $<TARGET_FILE:molvane_svgtopng> ${MOLVANE_ICON_SVG} ${png} ${size}
        DEPENDS molvane_svgtopng ${MOLVANE_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon")
    list(APPEND MOLVANE_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(molvane_icon ALL DEPENDS ${MOLVANE_ICON_PNGS})

# The metainfo's screenshots, drawn from the real window (offscreen) at build time, in both
# languages, for the maker to publish at MOLVANE_SCREENSHOT_URL; the window's fixed size is
# checked against the size the metainfo gives. A build step, not a test: the leak check of the
# whole window's libraries at exit belongs to the tests, which run it.
add_executable(molvane_screenshot ${MOLVANE_DIST_DIR}/screenshot.cpp)
target_link_libraries(molvane_screenshot PRIVATE molvane_windows molvane_warnings)
set(MOLVANE_SCREENSHOTS)
foreach(language en pt)
    set(shot ${MOLVANE_GENERATED_DIST}/screenshots/molvane-${language}.png)
    if(language STREQUAL "pt")
        set(idioma 2)
    else()
        set(idioma 1)
    endif()
    add_custom_command(OUTPUT ${shot}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MOLVANE_GENERATED_DIST}/screenshots
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:molvane_screenshot> ${idioma} ${MOLVANE_SCREENSHOT_WIDTH}
                ${MOLVANE_SCREENSHOT_HEIGHT} ${shot}
        DEPENDS molvane_screenshot
        COMMENT "Drawing the window for the ${language} screenshot")
    list(APPEND MOLVANE_SCREENSHOTS ${shot})
endforeach()
add_custom_target(molvane_screenshots ALL DEPENDS ${MOLVANE_SCREENSHOTS})

install(FILES ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.search-provider.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/search-providers)
# The bus starts the program by its full path, which only the install knows (the package's
# prefix is not the build's).
install(CODE "
    set(MOLVANE_APP_ID ${MOLVANE_APP_ID})
    set(MOLVANE_SEARCH_EXEC \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/molvane)
    configure_file(${MOLVANE_DIST_DIR}/searchprovider.service.in
        \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${MOLVANE_APP_ID}.SearchProvider.service
        @ONLY)")
# shared-mime-info's trigger rebuilds the type database when the package comes or goes.
install(FILES ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${MOLVANE_ICON_SVG} RENAME ${MOLVANE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${MOLVANE_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MOLVANE_GENERATED_DIST}/copyright ${MOLVANE_CHANGELOG}.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/molvane)
install(FILES ${MOLVANE_DIST_DIR}/lintian-overrides RENAME molvane
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# ---- DEB package: cpack -G DEB in the build directory ----
set(CPACK_PACKAGE_NAME molvane)
set(CPACK_PACKAGE_VENDOR "${MOLVANE_MAKER}")
set(CPACK_PACKAGE_CONTACT "${MOLVANE_MAKER} <${MOLVANE_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MOLVANE_WEB}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The licence forbids alteration: not free software by Debian's guidelines.
set(CPACK_DEBIAN_PACKAGE_SECTION non-free/utils)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MOLVANE_DEB_REVISION})
# The lines after the summary, as dpkg shows them: each at most 80 columns, a lone "." for an
# empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Molvane keeps several named to-do lists, each one a plain text file. Type an
item and press Enter to add it; select any stretch of the list to remove it;
clear the list, read it back from its file, print it, or switch to another
list, make a new one or delete one.
.
Lists are written back when you move to another list and when the program
ends, so there is nothing to save. The window speaks English and Portuguese
and runs on X11 and Wayland.")
# Qt loads the Wayland plugin only when asked for it, so no library dependency names it.
set(MOLVANE_DEB_EXTRA_DEPENDS "qt6-wayland")
# Qt's own translations give the standard buttons of the message boxes in Portuguese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
find_program(MOLVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MOLVANE_DPKG_SHLIBDEPS)
    # Reads the libraries the program links and names the Debian packages that hold them; the
    # extra dependencies are added to those.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MOLVANE_DEB_EXTRA_DEPENDS}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), \
libqt6printsupport6 (>= 6.4), libqt6dbus6 (>= 6.4), ${MOLVANE_DEB_EXTRA_DEPENDS}")
endif()
# CPack takes the files' times in the package from SOURCE_DATE_EPOCH.
set(CPACK_PROJECT_CONFIG_FILE ${MOLVANE_GENERATED_DIST}/cpackdate.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "set(ENV{SOURCE_DATE_EPOCH} ${MOLVANE_SOURCE_DATE_EPOCH})\n")
include(CPack)
