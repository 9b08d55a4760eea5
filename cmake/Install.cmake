# SPDX-License-Identifier: MIT
# Desktop integration, documentation and the Debian package.
#
#   cmake --install <build>            installs under /usr/local (or --prefix DIR)
#   cpack -G DEB (in <build>)          makes kelvarin_<version>_<arch>.deb, installing under /usr
#
# The program itself is installed by app/CMakeLists.txt (bin/kelvarin); this file adds the
# desktop entry, the AppStream metainfo, the icon theme images, the manual page, the copyright
# file and the changelog. The text files are filled in from cmake/Identity.cmake into
# <build>/data; the manual page and the changelog are installed gzipped, as Debian keeps them.

include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Identity.cmake)

# The program links only against system libraries: no run path into its own folders (which
# qt_standard_project_setup() adds) in an installed copy.
set_target_properties(${KELVARIN_EXECUTABLE} PROPERTIES INSTALL_RPATH "")

set(kelvarin_data ${PROJECT_SOURCE_DIR}/data)
set(kelvarin_generated ${PROJECT_BINARY_DIR}/data)

# ---------------------------------------------------------------------------------------------
# Files filled in from the identity

configure_file(${kelvarin_data}/kelvarin.desktop.in
               ${kelvarin_generated}/${KELVARIN_APP_ID}.desktop @ONLY)
configure_file(${kelvarin_data}/kelvarin.metainfo.xml.in
               ${kelvarin_generated}/${KELVARIN_APP_ID}.metainfo.xml @ONLY)
configure_file(${kelvarin_data}/kelvarin.1.in ${kelvarin_generated}/${KELVARIN_EXECUTABLE}.1 @ONLY)
configure_file(${kelvarin_data}/changelog.in ${kelvarin_generated}/changelog @ONLY)

# The copyright file in Debian's machine-readable form, from LICENSE (cmake/Identity.cmake): the
# holder, then the licence's text, each line indented, blank lines as " .".
set(license_text "${KELVARIN_LICENSE_BODY}")
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " KELVARIN_LICENSE_TEXT " ${license_text}")
configure_file(${kelvarin_data}/copyright.in ${kelvarin_generated}/copyright @ONLY)

# gzip -9n: the best compression, no file name or time stamp inside (reproducible).
find_program(KELVARIN_GZIP gzip REQUIRED)
set(compressed)
foreach(name IN ITEMS ${KELVARIN_EXECUTABLE}.1 changelog)
    add_custom_command(OUTPUT ${kelvarin_generated}/${name}.gz
        COMMAND ${KELVARIN_GZIP} -9nkf ${name}
        WORKING_DIRECTORY ${kelvarin_generated}
        DEPENDS ${kelvarin_generated}/${name}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND compressed ${kelvarin_generated}/${name}.gz)
endforeach()
add_custom_target(kelvarin_docs ALL DEPENDS ${compressed})

# ---------------------------------------------------------------------------------------------
# What is installed

install(FILES ${kelvarin_generated}/${KELVARIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kelvarin_generated}/${KELVARIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The theme images under the app id's name; data/icons/*.svg and render.sh are their sources,
# and kelvarin.svg is the scalable one as well.
foreach(size IN LISTS KELVARIN_ICON_SIZES)
    install(FILES ${kelvarin_data}/icons/kelvarin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KELVARIN_APP_ID}.png)
endforeach()
install(FILES ${kelvarin_data}/icons/kelvarin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KELVARIN_APP_ID}.svg)

install(FILES ${kelvarin_generated}/${KELVARIN_EXECUTABLE}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kelvarin_generated}/copyright ${kelvarin_generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KELVARIN_EXECUTABLE})

# A stripped install (the package) also drops the .comment and .note sections, as Debian's own
# tools do: they hold only the compiler's name and version.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${KELVARIN_EXECUTABLE}\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")

# ---------------------------------------------------------------------------------------------
# Debian package

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KELVARIN_EXECUTABLE})
set(CPACK_PACKAGE_VENDOR ${KELVARIN_ORGANIZATION})
set(CPACK_PACKAGE_VERSION ${KELVARIN_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board-foot calculator for lumber")
# The extended description: lines under 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "${KELVARIN_NAME} works out the volume of a piece of lumber in board feet from its\n\
thickness and width in inches and its length in feet, and shows it with the\n\
user's regional decimal and thousands separators.")
set(CPACK_PACKAGE_CONTACT ${KELVARIN_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVARIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary (dpkg-shlibdeps); the font is the window font's substitute.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Runs natively in Wayland sessions with Qt's Wayland platform; without it, through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
