# Installation like any desktop program: executables in bin/, read-only data
# in share/tarvix/ (where an installed program looks for its texts, its guide
# and the demo project), and the desktop entry, icons and AppStream metadata
# where desktops look for them. `cpack -G DEB` packs the same tree.
set(TARVIX_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvix)
# The release this tree builds: its date goes into the AppStream metadata;
# the Debian changelog's newest entry must name the same version.
set(TARVIX_RELEASE_DATE 2026-12-13)
set(TARVIX_PACKAGE_RELEASE 1)
# The project's web site, where the AppStream screenshots are published.
set(TARVIX_HOMEPAGE https://tarvix.org/)

install(TARGETS tarvix tarvixctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command-line client's completion, and the bus activation file that
# starts the installed program for automation.
install(FILES ${CMAKE_BINARY_DIR}/share/bash-completion/completions/tarvixctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(TARVIX_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR}/tarvix)
configure_file(${PROJECT_SOURCE_DIR}/tools/tarvixctl/org.tarvix.Tarvix.service.in
               ${CMAKE_BINARY_DIR}/installed/org.tarvix.Tarvix.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/org.tarvix.Tarvix.service DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
if(TARGET ixoscript)
  install(TARGETS ixoscript RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${TARVIX_PROGRAM_DIR}/LangRes.dll ${TARVIX_PROGRAM_DIR}/scriptbank_master_en.mdb
              ${TARVIX_PROGRAM_DIR}/scriptbank_master_ja.mdb DESTINATION ${TARVIX_DATA_DESTINATION})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/demo DESTINATION ${TARVIX_DATA_DESTINATION})

# Desktop entry and AppStream metadata carry the program's bus name as their id.
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/org.tarvix.Tarvix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/org.tarvix.Tarvix.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/installed/org.tarvix.Tarvix.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/org.tarvix.Tarvix.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB APP_ICONS ${PROJECT_SOURCE_DIR}/resources/appicon/tarvix-*.png)
foreach(icon IN LISTS APP_ICONS)
  string(REGEX MATCH "([0-9]+)\\.png$" size_match ${icon})
  set(size ${CMAKE_MATCH_1})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tarvix.png)
endforeach()

# Debian's documentation files: the machine-readable copyright and the
# changelog, compressed as Debian wants it (maximum, without a time stamp).
set(TARVIX_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
file(STRINGS ${TARVIX_DEBIAN_DIR}/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^tarvix \\(${PROJECT_VERSION}-${TARVIX_PACKAGE_RELEASE}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog: the newest entry must be ${PROJECT_VERSION}-${TARVIX_PACKAGE_RELEASE}")
endif()
set(debian_changelog ${CMAKE_BINARY_DIR}/installed/changelog.Debian.gz)
add_custom_command(OUTPUT ${debian_changelog}
                   COMMAND gzip -9 -n -c ${TARVIX_DEBIAN_DIR}/changelog > ${debian_changelog}
                   DEPENDS ${TARVIX_DEBIAN_DIR}/changelog
                   COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES ${TARVIX_DEBIAN_DIR}/copyright ${debian_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvix)
install(FILES ${TARVIX_DEBIAN_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarvix)

set(CPACK_PACKAGE_NAME tarvix)
set(CPACK_PACKAGE_VENDOR "Tarvix developers")
set(CPACK_PACKAGE_CONTACT "Tarvix developers <tarvix@localhost>")
# The synopsis line, then the extended description (paragraphs apart by an
# empty line); CPack indents it as the control file wants.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "manager for projects of scripts with run control, scheduler and macros")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvix gathers script files into a project and hosts each one in its own\n"
    "script-engine instance. It starts, steps, pauses and stops them singly or\n"
    "in groups, watches their state every second, and starts them from a task\n"
    "scheduler or from twenty macro keys.\n"
    "\n"
    "The scripts share numbered variables with an editor and monitor, a data\n"
    "sheet, an operation panel and a program bank of ready-made snippets.\n"
    "Other programs drive Tarvix over the session bus with the tarvixctl\n"
    "client, and ixoscript runs script files without the main program. The\n"
    "user's guide comes in English and Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARVIX_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins and helpers that no linked library names: the SQLite driver of the
# bank and the project database, Qt's own texts in the interface language,
# xdg-open for the guide, the Japanese font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
include(CPack)
