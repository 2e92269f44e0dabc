# The Debian package, made by CPack from the install rules (packaging/Install.cmake), so the package
# and `cmake --install` cannot drift apart. `make deb` builds it with Debian's own compiler flags.
# Debian keeps games in /usr/games (the package preset sets the binary folder); the assets stay in
# /usr/share/glimmerdrop, which is ../share/glimmerdrop from there too. Dependencies on shared
# libraries are computed from the binary by dpkg-shlibdeps; what the binary only opens by path or
# starts by name is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerdrop)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Glimmerdrop developers <packages@glimmerdrop.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait puzzle game of linking colored Stars")
set(CPACK_PACKAGE_DESCRIPTION
    "A casual puzzle game for a portrait window. A seven by seven board of colored
Stars falls into place under gravity; drag across neighbouring Stars of one
color and release to clear the chain for points. Long chains make power
pieces, frozen Stars thaw instead of clearing, and each of the 300 levels has
a target score, a time limit and three stars to earn.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://glimmerdrop.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are opened by their paths under /usr/share/fonts: DejaVu for body text, Comfortaa for
# titles and buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-comfortaa")
# notify-send keeps a free-spin notification after the game has closed. xdg-open opens links, and
# every desktop has it; recommended, its own recommendations would bring X tools, a terminal and a C
# preprocessor to a machine that only plays.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
