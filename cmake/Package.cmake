# The Debian package (make deb, or `cpack -G DEB` in a build folder): what the install rules of
# cmake/Install.cmake put under /usr, with the shared libraries the binary links found by
# dpkg-shlibdeps and the font packages the interface loads. No maintainer scripts: the menu and
# the icon theme pick the files up through their own triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arrowtime)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person archery game in bullet time")
# The long description under the summary line, one line of the control file each.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[In each level a girl poses or dances on a small 3D stage among breakable
targets. Turn the view, zoom, draw the bow and loose a limited number of
arrows: every shot drops into bullet time and an action camera follows the
arrow until it sticks, breaks a target or times out. Break every target to
complete the level and unlock the next, and never hit the girl.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Arrowtime developers")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback, fonts-thai-tlwg")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
