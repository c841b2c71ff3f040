# Debian packages from the built tree: `cpack --config build/release/CPackConfig.cmake` writes
# build/release/packages/umbrafen_VERSION_ARCH.deb and umbrafen-server_VERSION_ARCH.deb. Nothing is rebuilt.
set(UMB_PACKAGE_CONTACT "The Umbrafen team <team@umbrafen.invalid>" CACHE STRING "Maintainer of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME umbrafen)
set(CPACK_PACKAGE_VENDOR "The Umbrafen team")
set(CPACK_PACKAGE_CONTACT "${UMB_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX packages)
set(CPACK_STRIP_FILES ON)
# Installed with DESTDIR under the /usr prefix, so the server's settings land in /etc (cmake/install.cmake).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: exactly the shared libraries the binaries link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME umbrafen)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The text's font is looked up at run time; without it the game runs but shows no words.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_COMPONENT_GAME_DESCRIPTION "one-finger platformer in the dark where gravity flips
Hold to run, let go to slow down; walls turn you back and gravity may
point down or up. One hundred built-in levels in six areas, a level
editor, and online sharing of levels through an umbrafen-server or a
server embedded in the game.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME umbrafen-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION games)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/server/dist/debian/conffiles ${PROJECT_SOURCE_DIR}/server/dist/debian/postinst
    ${PROJECT_SOURCE_DIR}/server/dist/debian/prerm ${PROJECT_SOURCE_DIR}/server/dist/debian/postrm)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "backend server of the Umbrafen game
Sign-in, shared levels with their votes and downloads, level files,
cloud saves, remote configuration, analytics, leaderboards and
achievements over HTTP, stored in SQLite or PostgreSQL. The package runs
it as the service umbrafen-server (user umbrafen, store in
/var/lib/umbrafen, settings in /etc/umbrafen/server.conf).")

include(CPack)
