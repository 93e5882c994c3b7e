# Installs Molvane as a desktop program (menu entry, icons, AppStream metainfo) and packages it
# as a DEB. Included from the top CMakeLists.txt after src/, whose targets it uses.

# MOLVANE_APP_ID, set beside the project's version, names the menu entry, the icons and the
# metainfo; the program reads the same one from the build.
# The date of the release named by the project's version.
set(MOLVANE_RELEASE_DATE "2026-12-22")

set(MOLVANE_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(MOLVANE_ICON_SVG ${PROJECT_SOURCE_DIR}/src/resources/molvane.svg)
set(MOLVANE_GENERATED_DIST ${PROJECT_BINARY_DIR}/dist)

configure_file(${MOLVANE_DIST_DIR}/molvane.desktop.in
               ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.desktop @ONLY)
configure_file(${MOLVANE_DIST_DIR}/molvane.metainfo.xml.in
               ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.metainfo.xml @ONLY)

# The fixed-size icon is rendered from the scalable one, so the two never differ.
add_executable(molvane_svgtopng ${MOLVANE_DIST_DIR}/svgtopng.cpp)
target_link_libraries(molvane_svgtopng PRIVATE Qt6::Gui Qt6::Svg)
set(MOLVANE_ICON_PNG ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.png)
add_custom_command(OUTPUT ${MOLVANE_ICON_PNG}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:molvane_svgtopng> ${MOLVANE_ICON_SVG} ${MOLVANE_ICON_PNG} 48
    DEPENDS molvane_svgtopng ${MOLVANE_ICON_SVG}
    COMMENT "Rendering the 48x48 icon")
add_custom_target(molvane_icon ALL DEPENDS ${MOLVANE_ICON_PNG})

install(FILES ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MOLVANE_GENERATED_DIST}/${MOLVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOLVANE_ICON_SVG} RENAME ${MOLVANE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${MOLVANE_ICON_PNG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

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
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Molvane keeps several named to-do lists, one plain text\
 file each, in English or Portuguese.")
find_program(MOLVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MOLVANE_DPKG_SHLIBDEPS)
    # Reads the libraries the program links and names the Debian packages that hold them.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), \
libqt6printsupport6 (>= 6.4), libqt6network6 (>= 6.4)")
endif()
include(CPack)
