# The installed game: the binary, its content, the menu entry, the icons in every usual size, the
# software-centre description and the manual page, in the folders GNUInstallDirs names.
# `cmake --install BUILD --prefix DIR` (make install) installs them; `cmake -P cmake/Uninstall.cmake`
# (make uninstall) removes what the last install wrote.
include(GNUInstallDirs)

# The one name the desktop knows the game by: menu entry, icon and software-centre entry.
set(ARROWTIME_APP_ID org.arrowtime.Arrowtime)
set(data_dir "${CMAKE_SOURCE_DIR}/data")

# Folders the install makes get these permissions whatever the umask, so two packages of the
# same commit hold the same bytes.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS arrowtime RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# What the game reads at run time; the content's tools and notes stay in the checkout.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/arrowtime"
        PATTERN "tools" EXCLUDE
        PATTERN "*.md" EXCLUDE
        PATTERN "__pycache__" EXCLUDE)

install(FILES "${data_dir}/${ARROWTIME_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${data_dir}/${ARROWTIME_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon: the checked-in drawing, and the sizes of the icon theme rendered from it.
find_program(ARROWTIME_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg "${data_dir}/arrowtime.svg")
set(icon_pngs)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(png "${CMAKE_BINARY_DIR}/data/icons/${size}x${size}/${ARROWTIME_APP_ID}.png")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/data/icons/${size}x${size}")
  add_custom_command(OUTPUT "${png}"
                     COMMAND "${ARROWTIME_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${icon_svg}"
                     DEPENDS "${icon_svg}"
                     COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${ARROWTIME_APP_ID}.svg")

# The manual page, compressed without a name or time stamp in the header.
find_program(ARROWTIME_GZIP gzip REQUIRED)
set(man_gz "${CMAKE_BINARY_DIR}/data/arrowtime.6.gz")
add_custom_command(OUTPUT "${man_gz}"
                   COMMAND "${ARROWTIME_GZIP}" -9 -n -c "${data_dir}/arrowtime.6" > "${man_gz}"
                   DEPENDS "${data_dir}/arrowtime.6"
                   COMMENT "Compressing the manual page")
install(FILES "${man_gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# Everything an install needs besides the game's binary; part of `all`, and what `make install`
# and `make deb` build with the game.
add_custom_target(arrowtime_data ALL DEPENDS ${icon_pngs} "${man_gz}")
