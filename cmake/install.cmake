# What an installed system gets, and where. `cmake --install build/release --prefix P` puts everything under P;
# cpack (cmake/packaging.cmake) builds the Debian packages from the same rules: component `game` is the package
# umbrafen, component `server` is umbrafen-server.
include(GNUInstallDirs)

set(_share ${PROJECT_BINARY_DIR}/share)

# The game finds its data from its own folder: P/bin/../share/umbrafen when installed, so a prefix that is moved
# still works, and build/share/umbrafen when run from the build tree.
file(RELATIVE_PATH _data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/umbrafen)
get_target_property(_game_build_dir umbrafen BINARY_DIR)
file(RELATIVE_PATH _data_from_build ${_game_build_dir} ${_share}/umbrafen)
target_compile_definitions(umb_app PRIVATE UMB_DATA_FROM_BIN="${_data_from_bin}" UMB_DATA_FROM_BUILD="${_data_from_build}")

# The icon in the usual hicolor sizes and the window's own, drawn by our painter (tools/icon).
set(_icon_sizes 16 22 24 32 48 64 128 256 512)
set(_icon_args)
set(_icon_files)
foreach(_s ${_icon_sizes})
  list(APPEND _icon_args ${_s} ${_share}/icons/hicolor/${_s}x${_s}/apps/umbrafen.png)
  list(APPEND _icon_files ${_share}/icons/hicolor/${_s}x${_s}/apps/umbrafen.png)
endforeach()
set(_window_icon ${_share}/umbrafen/icon.png)
add_custom_command(
  OUTPUT ${_icon_files} ${_window_icon}
  COMMAND umb_icon ${_icon_args} 128 ${_window_icon}
  DEPENDS umb_icon
  COMMENT "Drawing the application icon"
  VERBATIM)

# Man pages are installed compressed, as Debian's are.
set(_man_files)
foreach(_page dist/umbrafen.6 server/dist/umbrafen-server.8)
  get_filename_component(_name ${_page} NAME)
  string(REGEX REPLACE ".*\\." "" _section ${_name})
  set(_gz ${_share}/man/man${_section}/${_name}.gz)
  add_custom_command(
    OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_share}/man/man${_section}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${_page} ${_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/${_page}
    VERBATIM)
  list(APPEND _man_files ${_gz})
endforeach()

add_custom_target(umb_installed_data ALL DEPENDS ${_icon_files} ${_window_icon} ${_man_files})
# The game started from the build tree finds its window icon too.
add_dependencies(umbrafen umb_installed_data)

configure_file(${PROJECT_SOURCE_DIR}/dist/org.umbrafen.Umbrafen.metainfo.xml.in
               ${_share}/metainfo/org.umbrafen.Umbrafen.metainfo.xml @ONLY)

# The game, and beside it the check of recorded wins that its embedded server starts.
install(TARGETS umbrafen umbrafen-verify RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES ${_window_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/umbrafen COMPONENT game)
foreach(_s ${_icon_sizes})
  install(FILES ${_share}/icons/hicolor/${_s}x${_s}/apps/umbrafen.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_s}x${_s}/apps COMPONENT game)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/dist/org.umbrafen.Umbrafen.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${_share}/metainfo/org.umbrafen.Umbrafen.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${_share}/man/man6/umbrafen.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# The server, its unit and its settings. Where the unit and the settings go is decided when installing: the
# packages' /usr prefix puts the settings in /etc, any other prefix keeps them under itself, so a trial install
# never writes to the real /etc.
install(TARGETS umbrafen-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
# The server's own copy of the check, where no other package puts a file (umbrafen-server looks beside itself,
# then in ../lib/umbrafen-server).
install(TARGETS umbrafen-verify RUNTIME DESTINATION lib/umbrafen-server COMPONENT server)
install(FILES ${_share}/man/man8/umbrafen-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
install(CODE "set(UMB_SERVER_DIST \"${PROJECT_SOURCE_DIR}/server/dist\")
set(UMB_SERVER_STAGING \"${PROJECT_BINARY_DIR}/server-dist\")
set(UMB_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")" COMPONENT server)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_server_system.cmake COMPONENT server)
