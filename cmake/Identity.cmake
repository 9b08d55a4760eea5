# SPDX-License-Identifier: MIT
# Who the program is, written once. From here it reaches the C++ code (compile definitions), the
# desktop entry, the AppStream metainfo, the manual page, the Debian package and the tests.
#
# A new release: raise VERSION in project() and KELVARIN_RELEASE_DATE, and add its entry at the
# top of data/changelog.in.

include_guard(GLOBAL)

set(KELVARIN_NAME ${PROJECT_NAME})                # what the user sees: window title, menu entry
set(KELVARIN_VERSION ${PROJECT_VERSION})
set(KELVARIN_APP_ID com.brindlecote.Kelvarin)     # desktop entry, metainfo, icon name
set(KELVARIN_EXECUTABLE kelvarin)                 # the program, its package and manual page
set(KELVARIN_ORGANIZATION Brindlecote)
set(KELVARIN_SUMMARY "work out the volume of lumber in board feet")  # --help, manual page
set(KELVARIN_MAINTAINER "Brindlecote <kelvarin@brindlecote.example>")
set(KELVARIN_LICENSE MIT)                         # SPDX identifier; the text is in LICENSE
set(KELVARIN_RELEASE_DATE 2026-12-12)             # of KELVARIN_VERSION, as YYYY-MM-DD
set(KELVARIN_ICON_SIZES 16 24 32 48 128 256)      # pixel sizes of the icon images in data/icons
# The icon images, one PNG per size, as the window's icon is built from them (app/).
set(KELVARIN_ICON_IMAGES ${KELVARIN_ICON_SIZES})
list(TRANSFORM KELVARIN_ICON_IMAGES REPLACE "^(.+)$" "${PROJECT_SOURCE_DIR}/data/icons/kelvarin-\\1.png")

# The copyright holder and year, from LICENSE (its "Copyright (c)" line, e.g. "2026 Brindlecote"),
# and the licence's text after that line: --version, the Debian copyright file.
set(kelvarin_license ${CMAKE_CURRENT_LIST_DIR}/../LICENSE)
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kelvarin_license})
endif()
file(READ ${kelvarin_license} kelvarin_license_file)
if(NOT kelvarin_license_file MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line")
endif()
set(KELVARIN_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${kelvarin_license_file}" "${CMAKE_MATCH_0}" at)
string(LENGTH "${CMAKE_MATCH_0}" length)
math(EXPR at "${at} + ${length}")
string(SUBSTRING "${kelvarin_license_file}" ${at} -1 KELVARIN_LICENSE_BODY)
string(STRIP "${KELVARIN_LICENSE_BODY}" KELVARIN_LICENSE_BODY)

# The AppStream developer id: the organisation's reverse domain, the app id without its last part.
string(REGEX REPLACE "\\.[^.]*$" "" KELVARIN_DEVELOPER_ID ${KELVARIN_APP_ID})

# The release date as Debian's changelog writes it, e.g. "Sat, 12 Dec 2026 00:00:00 +0000".
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC date -u -R -d ${KELVARIN_RELEASE_DATE}
                OUTPUT_VARIABLE KELVARIN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

string(TOUPPER ${KELVARIN_EXECUTABLE} KELVARIN_EXECUTABLE_UPPER)  # the manual page's title
