# Installation like any desktop program: executables in bin/, read-only data
# in share/tarvix/ (where an installed program looks for its texts, its guide
# and the demo project), and the desktop entry, icons and AppStream metadata
# where desktops look for them. `cpack -G DEB` packs the same tree.
set(TARVIX_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvix)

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

install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/tarvix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/tarvix.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/tarvix.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tarvix.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
file(GLOB APP_ICONS ${PROJECT_SOURCE_DIR}/resources/appicon/tarvix-*.png)
foreach(icon IN LISTS APP_ICONS)
  string(REGEX MATCH "([0-9]+)\\.png$" size_match ${icon})
  set(size ${CMAKE_MATCH_1})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tarvix.png)
endforeach()

set(CPACK_PACKAGE_NAME tarvix)
set(CPACK_PACKAGE_VENDOR "Tarvix developers")
set(CPACK_PACKAGE_CONTACT "Tarvix developers <tarvix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop manager for scripts: projects, run control, scheduler and macros")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tarvix gathers script files into a project, hosts each in its own script-engine instance, "
    "starts, steps, pauses and stops them, watches their state, and starts them from a task "
    "scheduler or from twenty macro keys. It brings a shared-variable editor, a data sheet, an "
    "operation panel, a program bank and a user's guide in English and Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins and helpers that no linked library names: the SQLite driver of the
# bank and the project database, Qt's own texts in the interface language,
# xdg-open for the guide, the Japanese font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
include(CPack)
