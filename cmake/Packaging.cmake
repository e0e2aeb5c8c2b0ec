# The Debian package (`cmake --build <dir> --target package`, docs/packaging.md) and what the
# software centres and `man` read, which a prefix install gets too.
#
# A prefix install (`cmake --install <dir> --prefix P`) keeps P/bin and P/share/boxburst. The
# package follows the system's rule for games instead: /usr/games/boxburst and its sounds in
# /usr/share/games/boxburst (the game looks there too, platform/prefs/ResourceDirectory.h). Its
# files are the install component `deb`, left out of a plain install (EXCLUDE_FROM_ALL); CPack
# installs that component alone.

# The browser's build has no executable to package.
if(EMSCRIPTEN)
  return()
endif()

set(BOXBURST_WEB_ADDRESS "https://www.example.com/boxburst" CACHE STRING
  "Where the project's web pages are served: the AppStream screenshot is <address>/screens/volley.png")
set(BOXBURST_MAINTAINER "Boxburst developers <developers@boxburst.example.com>" CACHE STRING
  "The package's maintainer")

set(BOXBURST_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)
configure_file(tools/desktop/boxburst.metainfo.xml.in ${BOXBURST_PACKAGE_FILES}/com.example.boxburst.metainfo.xml @ONLY)

# The manual page, made from the game's own --help and --version with the sections they do not
# have (tools/desktop/boxburst.h2m), and the package's changelog, both compressed without a time
# stamp as Debian wants them. help2man honours SOURCE_DATE_EPOCH for the page's date.
find_program(BOXBURST_HELP2MAN help2man)
find_program(BOXBURST_GZIP gzip)
set(BOXBURST_MANPAGE ${BOXBURST_PACKAGE_FILES}/boxburst.6.gz)
set(BOXBURST_CHANGELOG ${BOXBURST_PACKAGE_FILES}/changelog.gz)
if(BOXBURST_HELP2MAN AND BOXBURST_GZIP)
  add_custom_command(OUTPUT ${BOXBURST_MANPAGE}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${BOXBURST_HELP2MAN} --section=6 --no-info --manual=Games
            "--name=aim, fire a volley of balls, break the numbered boxes"
            --include=${CMAKE_SOURCE_DIR}/tools/desktop/boxburst.h2m
            --output=${BOXBURST_PACKAGE_FILES}/boxburst.6 $<TARGET_FILE:boxburst>
    COMMAND ${BOXBURST_GZIP} -9nf ${BOXBURST_PACKAGE_FILES}/boxburst.6
    DEPENDS boxburst ${CMAKE_SOURCE_DIR}/tools/desktop/boxburst.h2m
    COMMENT "Writing the manual page")
  add_custom_command(OUTPUT ${BOXBURST_CHANGELOG}
    COMMAND ${BOXBURST_GZIP} -9nc ${CMAKE_SOURCE_DIR}/tools/deb/changelog > ${BOXBURST_CHANGELOG}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/deb/changelog
    COMMENT "Compressing the package's changelog")
  add_custom_target(boxburst_manpage ALL DEPENDS ${BOXBURST_MANPAGE} ${BOXBURST_CHANGELOG})
  install(FILES ${BOXBURST_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${BOXBURST_MANPAGE} DESTINATION share/man/man6 COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${BOXBURST_CHANGELOG} DESTINATION share/doc/boxburst COMPONENT deb EXCLUDE_FROM_ALL)
else()
  message(STATUS "No manual page: it needs help2man and gzip (bash tools/setup.sh installs them); "
                 "the package cannot be made without it")
  install(CODE "message(FATAL_ERROR \"The package needs the manual page: install help2man (bash tools/setup.sh) and configure again\")"
    COMPONENT deb EXCLUDE_FROM_ALL)
endif()
install(FILES ${BOXBURST_PACKAGE_FILES}/com.example.boxburst.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The rest of the package: the game, its sounds, the desktop entry, icons, metadata, the copyright
# file Debian asks every package for, and the notes lintian is told to keep.
install(TARGETS boxburst RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${BOXBURST_RESOURCES}/ DESTINATION share/games/boxburst COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES tools/desktop/boxburst.desktop DESTINATION share/applications COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${BOXBURST_PACKAGE_FILES}/com.example.boxburst.metainfo.xml DESTINATION share/metainfo
  COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES tools/deb/copyright DESTINATION share/doc/boxburst COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES tools/deb/lintian-overrides DESTINATION share/lintian/overrides RENAME boxburst
  COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME boxburst)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Boxburst developers")
set(CPACK_PACKAGE_CONTACT ${BOXBURST_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME boxburst)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BOXBURST_MAINTAINER})
# The libraries come from the binary (dpkg-shlibdeps); the fonts are opened from the system's
# folder at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger arcade game: aim, fire balls, break numbered boxes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Rows of numbered boxes move down one line every turn: drag to aim, release
to fire a volley of balls that bounce off the walls and the boxes. Every hit
takes a point off a box, and a box that reaches the dead line ends the run.
Bomb balls blast the boxes around them and laser balls cut through a whole
row or column. Special boxes open a choice of rewards, and coins earned at
the end of a run buy more balls for the next one.
.
The game plays in a window or full screen, and runs without a window too,
driven by a script of input actions, for replays and tests.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
