# Installing Charge Lot like any other program, and packing it as a Debian package.
#
#   cmake --install build/release --prefix /opt/chargelot     bin/, share/chargelot/content, ...
#   cpack --config build/release/CPackConfig.cmake             chargelot_<version>_<arch>.deb
#
# The layout follows GNUInstallDirs:
#   bin/chargelot
#   share/chargelot/content/...                  found from bin/ at run time (app/GameApp.cpp)
#   share/applications/chargelot.desktop
#   share/icons/hicolor/NxN/apps/chargelot.png   drawn by packaging/make-icons
#   share/man/man6/chargelot.6.gz
# Nothing in the installed program names its prefix, so the tree can be moved or unpacked anywhere.
# The project's version is set once, in project() at the top of CMakeLists.txt.

include(GNUInstallDirs)

set(CHARGELOT_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/chargelot/content)
# The path from the installed executable to the installed content, relative so that it holds
# wherever the tree ends up.
file(RELATIVE_PATH CHARGELOT_CONTENT_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${CHARGELOT_CONTENT_INSTALL_DIR})
target_compile_definitions(chargelot PRIVATE
  CHARGELOT_VERSION="${PROJECT_VERSION}"
  CHARGELOT_INSTALLED_CONTENT="${CHARGELOT_CONTENT_FROM_BIN}"
  CHARGELOT_BUILD_DIR="$<TARGET_FILE_DIR:chargelot>")

install(TARGETS chargelot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CHARGELOT_CONTENT_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/chargelot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian keeps manual pages compressed; -n leaves the time stamp out, so the same page gives the
# same file.
find_program(CHARGELOT_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/chargelot.6.gz
  COMMAND ${CHARGELOT_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/chargelot.6 > ${CMAKE_BINARY_DIR}/chargelot.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/chargelot.6 VERBATIM)
add_custom_target(chargelot_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/chargelot.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/chargelot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- the Debian package --------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chargelot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Charge Lot developers")
set(CPACK_PACKAGE_CONTACT "Charge Lot developers <developers@chargelot.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual puzzle game: charge each car with exactly its voltage")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drag the plugs of power cables from the sources into the sockets of cars
and of combiner boxes that add, subtract, multiply or mix the colours of
what arrives. Cars queue into charging lots with a countdown; the exact
voltage charges a car, too much can blow it up. Played with the mouse or a
touch screen.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the executable links are found by dpkg-shlibdeps. What it opens at run time is
# named here: the GL library SDL loads (engine/render/gl loads its entry points through SDL) and
# the font the labels are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
# A GL driver for machines without a vendor's own, the browser opener for the privacy page, and the
# certificates the connectivity probe checks its HTTPS peer against.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils, ca-certificates")
include(CPack)

# ---- tests: the installed tree and the package, run from where they land --------------------------
add_test(NAME install_moved_prefix
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh prefix ${CMAKE_BINARY_DIR})
set_tests_properties(install_moved_prefix PROPERTIES LABELS install)
# A package of a sanitizer build would be no package to ship; the plain builds make one.
if(NOT CHARGELOT_SANITIZE)
  add_test(NAME install_debian_package
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh deb ${CMAKE_BINARY_DIR})
  set_tests_properties(install_debian_package PROPERTIES LABELS install)
endif()
add_test(NAME desktop_entry COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/packaging/chargelot.desktop)
add_test(NAME help_names_every_option
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-help.sh $<TARGET_FILE:chargelot>
                 ${CMAKE_SOURCE_DIR}/packaging/chargelot.6 ${CMAKE_SOURCE_DIR}/README.md)
# A newcomer with no display learns at once how to play headless, before any set-up runs.
add_test(NAME play_without_display COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-play.sh)
