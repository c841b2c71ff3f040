# Run by `cmake --install` and cpack for the server component: writes the systemd unit for the prefix being
# installed and puts it and the default settings in place. UMB_SERVER_DIST, UMB_SERVER_STAGING and
# UMB_INSTALL_BINDIR come from cmake/install.cmake.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(UMB_SYSCONFDIR "/etc")
else()
  set(UMB_SYSCONFDIR "${CMAKE_INSTALL_PREFIX}/etc")
endif()
if(IS_ABSOLUTE "${UMB_INSTALL_BINDIR}")
  set(UMB_BINDIR "${UMB_INSTALL_BINDIR}")
else()
  set(UMB_BINDIR "${CMAKE_INSTALL_PREFIX}/${UMB_INSTALL_BINDIR}")
endif()
configure_file("${UMB_SERVER_DIST}/umbrafen-server.service.in" "${UMB_SERVER_STAGING}/umbrafen-server.service" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system" TYPE FILE
     FILES "${UMB_SERVER_STAGING}/umbrafen-server.service")
file(INSTALL DESTINATION "${UMB_SYSCONFDIR}/umbrafen" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
     FILES "${UMB_SERVER_DIST}/server.conf")
