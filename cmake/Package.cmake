# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are
# read from the binaries (dpkg-shlibdeps), plus what they load at run time.
set(CPACK_PACKAGE_NAME lexivane)
set(CPACK_PACKAGE_VENDOR "Orvendal Softwares")
set(CPACK_PACKAGE_CONTACT "Orvendal Softwares <packages@orvendal.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop dictionary of occult terms")
set(CPACK_PACKAGE_DESCRIPTION [[Lexivane looks up occult terms in its dictionary and shows each entry's web
page in a browser pane inside the program; terms it lacks can be looked up
with a web search. Update files of new entries are merged into the user's
own copy of the dictionary. The package also holds lexivane-dict, a command
to make, read, search and update dictionary files.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE http://www.orvendal.example)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to shlibdeps: the SVG plugins that draw the
# window icon. (The browser panes' helper process comes in by shlibdeps.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# The desktop entry's "Look Up Selection" reads the primary selection with one of these.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xclip | wl-clipboard")
# Manual pages compressed and a changelog, as Debian wants them.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/DebianDocs.cmake)

include(CPack)
