# Installing like a Linux program: the executable in bin; the shipped
# read-only files in share/quorvale, where the installed program finds them
# and from which it copies what the user needs into ~/.local/share/Quorvale
# (database, settings and logs are kept there); the menu entry and the icon.
include(GNUInstallDirs)

install(TARGETS Quorvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The starting database is made for the install, never taken from the build
# tree, whose copy may hold rows of its own.
set(QUORVALE_INSTALL_DB ${CMAKE_BINARY_DIR}/share-quorvale/Quorvale.mdb)
add_custom_command(OUTPUT ${QUORVALE_INSTALL_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share-quorvale
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QUORVALE_INSTALL_DB}
  COMMAND QuorvaleMakeDb ${QUORVALE_INSTALL_DB}
  DEPENDS QuorvaleMakeDb
  VERBATIM)
add_custom_target(QuorvaleInstallDb ALL DEPENDS ${QUORVALE_INSTALL_DB})

set(installed_shipped)
foreach(f IN LISTS QUORVALE_SHIPPED)
  if(EXISTS ${f})
    list(APPEND installed_shipped ${f})
  endif()
endforeach()
install(FILES ${installed_shipped} ${QUORVALE_INSTALL_DB} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvale)

install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/quorvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/quorvale.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The same pictures the windows wear (compiled in from resources/qrc/icons).
file(GLOB icon_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/qrc/icons/quorvale-*.png)
foreach(f IN LISTS icon_files)
  string(REGEX REPLACE ".*quorvale-([0-9]+)\\.png$" "\\1" size ${f})
  install(FILES ${f} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quorvale.png)
endforeach()

# The installed program, from a temporary prefix, under a virtual X server
# with a fresh home folder.
add_test(NAME install/InstalledProgram
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_program.sh ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
set_tests_properties(install/InstalledProgram PROPERTIES TIMEOUT 240)
