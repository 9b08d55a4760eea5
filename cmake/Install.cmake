# Desktop integration and the Debian package.
#
#   cmake --install <build>            installs under /usr/local (or --prefix DIR)
#   cpack -G DEB (in <build>)          makes kelvarin_<version>_<arch>.deb, installing under /usr
#
# The program itself is installed by app/CMakeLists.txt (bin/kelvarin); this file adds the
# desktop entry, the AppStream metainfo and the icon theme images. The text files are filled in
# from cmake/Identity.cmake into <build>/data.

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

# ---------------------------------------------------------------------------------------------
# Debian package

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KELVARIN_EXECUTABLE})
set(CPACK_PACKAGE_VENDOR ${KELVARIN_ORGANIZATION})
set(CPACK_PACKAGE_VERSION ${KELVARIN_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board-foot calculator for lumber")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvarin works out the volume of a piece of lumber in board feet from its thickness and\n\
width in inches and its length in feet, and shows it with the user's regional decimal and\n\
thousands separators.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_CONTACT ${KELVARIN_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVARIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries come from the binary (dpkg-shlibdeps); the font is the window font's substitute.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Runs natively in Wayland sessions with Qt's Wayland platform; without it, through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
