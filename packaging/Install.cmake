# What `cmake --install` puts where (GNUInstallDirs), for a prefix of the player's choice and for the
# Debian package alike. Every path is relative to the prefix: the game finds its assets from its own
# folder (platform/services/AssetFolder.h), so an installed prefix can be moved as a whole.
include(GNUInstallDirs)

set(GLIMMER_SCREENSHOT_URL "https://glimmerdrop.com/screenshots" CACHE STRING
    "Where the software centre fetches the screenshots of docs/ from")
set(packaging_out "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${packaging_out}")

configure_file(packaging/desktop.in "${packaging_out}/${GLIMMER_APP_ID}.desktop" @ONLY)
configure_file(packaging/metainfo.xml.in "${packaging_out}/${GLIMMER_APP_ID}.metainfo.xml" @ONLY)

# The icon's PNG sizes, drawn from the same SVG as the window's icon.
set(GLIMMER_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/ui/app-icon.svg")
set(GLIMMER_ICON_SIZES 48 64 128 256 512)
add_executable(icon_png packaging/icon-png.c)
target_link_libraries(icon_png PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
set(icon_pngs)
foreach(side ${GLIMMER_ICON_SIZES})
  set(png "${packaging_out}/icons/${side}x${side}/${GLIMMER_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${packaging_out}/icons/${side}x${side}"
                     COMMAND icon_png "${GLIMMER_ICON_SVG}" ${side} "${png}"
                     DEPENDS icon_png "${GLIMMER_ICON_SVG}"
                     COMMENT "Drawing the ${side} px icon" VERBATIM)
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps")
endforeach()

# Compressed without a timestamp, so two builds of one source give one package.
find_program(GZIP gzip REQUIRED)
set(manual "${packaging_out}/glimmerdrop.6.gz")
set(changelog "${packaging_out}/changelog.gz")
add_custom_command(OUTPUT "${manual}" COMMAND ${GZIP} -9nc "${CMAKE_SOURCE_DIR}/packaging/glimmerdrop.6" > "${manual}"
                   DEPENDS packaging/glimmerdrop.6 VERBATIM)
add_custom_command(OUTPUT "${changelog}" COMMAND ${GZIP} -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${changelog}"
                   DEPENDS packaging/changelog VERBATIM)
add_custom_target(install_files ALL DEPENDS ${icon_pngs} "${manual}" "${changelog}")

install(TARGETS glimmerdrop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY assets/ DESTINATION "${CMAKE_INSTALL_DATADIR}/glimmerdrop" PATTERN README.md EXCLUDE)
install(FILES "${packaging_out}/${GLIMMER_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging_out}/${GLIMMER_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${GLIMMER_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${GLIMMER_APP_ID}.svg")
install(FILES "${manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${changelog}" packaging/copyright DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# A stripped install (the package) drops the compiler's .comment section too, as Debian's own strip
# step does: it only names the compiler.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/glimmerdrop\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
