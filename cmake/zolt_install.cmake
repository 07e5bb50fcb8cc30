# Installation under any prefix (cmake --install, GNU directory layout) and the Debian package
# of the same files (cpack -G DEB). The installed program finds its library through RUNPATH
# $ORIGIN/<bin to lib> and its picture and help pages in <bin to data>/zolt (platform/files.cpp),
# so the whole tree can move.

set(ZOLT_APP_ID org.zolt.zolt)  # AppStream component and desktop entry
set(ZOLT_HOMEPAGE_URL "https://zolt.example.org" CACHE STRING
    "Home page; the screenshots are its docs/*.png")
set(ZOLT_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING
    "SPDX expression of the program's licence")
set(ZOLT_MAINTAINER "ZOLT developers <zolt@example.org>" CACHE STRING "Package maintainer")
set(ZOLT_RELEASE_DATE 2026-12-20)
set(ZOLT_RELEASE_DATE_RFC2822 "Sun, 20 Dec 2026 00:00:00 +0000")

install(TARGETS zolt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The link libidlemon.so is for building against the library and stays in the build.
install(TARGETS idlemon LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(FILES assets/mrbl_r8.bmp DESTINATION ${ZOLT_INSTALL_DATADIR})
install(FILES ${ZOLT_HELP_PAGES} DESTINATION ${ZOLT_INSTALL_DATADIR}/help)

install(FILES assets/icons/zolt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES assets/icons/zolt-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zolt.png)
endforeach()

# Files whose text names the installed places are written when installing, for the prefix of
# that install (cmake --install --prefix, or the package's /usr).
set(ZOLT_STAGING ${CMAKE_BINARY_DIR}/install-staging)
install(CODE "
  set(ZOLT_STAGING \"${ZOLT_STAGING}\")
  set(ZOLT_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ZOLT_DATADIR \"${ZOLT_INSTALL_DATADIR}\")
  set(ZOLT_APP_ID \"${ZOLT_APP_ID}\")
  set(ZOLT_HOMEPAGE_URL \"${ZOLT_HOMEPAGE_URL}\")
  set(ZOLT_PROJECT_LICENSE \"${ZOLT_PROJECT_LICENSE}\")
  set(ZOLT_MAINTAINER \"${ZOLT_MAINTAINER}\")
  set(ZOLT_RELEASE_DATE \"${ZOLT_RELEASE_DATE}\")
  set(ZOLT_RELEASE_DATE_RFC2822 \"${ZOLT_RELEASE_DATE_RFC2822}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/zolt_install_text.cmake\")")
macro(zolt_install_generated template destination name)
  install(CODE "zolt_install_text(\"${CMAKE_SOURCE_DIR}/${template}\" \"${destination}\" \"${name}\" ${ARGN})")
endmacro()
zolt_install_generated(assets/desktop/zolt.desktop.in ${CMAKE_INSTALL_DATADIR}/applications
                  ${ZOLT_APP_ID}.desktop)
zolt_install_generated(assets/desktop/zolt.metainfo.xml.in ${CMAKE_INSTALL_DATADIR}/metainfo
                  ${ZOLT_APP_ID}.metainfo.xml)
zolt_install_generated(assets/desktop/zolt.1.in ${CMAKE_INSTALL_MANDIR}/man1 zolt.1 GZIP)
zolt_install_generated(assets/debian/copyright ${CMAKE_INSTALL_DOCDIR} copyright)
zolt_install_generated(assets/debian/changelog ${CMAKE_INSTALL_DOCDIR} changelog GZIP)

# The Debian package: the files above under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZOLT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "away-from-desk notice and LAN presence board")
set(CPACK_PACKAGE_DESCRIPTION
    "ZOLT shows a Japanese away-from-desk notice: a full-screen bar with where you\n\
are and when you will be back, started by hand or after an idle delay, and\n\
guarded by a password if you like. Visitors leave memos, and a shared presence\n\
file lets a whole office see who is where.")
# Installed with DESTDIR, so that the desktop entry and the manual page name the package's
# own places.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOLT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The fonts the program maps the Japanese and Western faces to (widgets/FontSetup.cpp), and
# the opener of the help pages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-urw-base35, fonts-liberation2, fonts-dejavu-core, xdg-utils")
# Qt's own Japanese texts (standard dialogs, message box buttons); without them those stay
# English (platform/QtTranslations.cpp).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The library's cache is renewed by the ldconfig trigger, not by scripts of the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/assets/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
