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
# libcurl, libnotify and GIO are opened by the game when first used (platform/core/SharedLibrary.h), so they
# are not among the binary's needed libraries and dpkg-shlibdeps cannot see them: their dependencies are
# read the way it reads the others, from the shlibs entry of the installed package that holds them.
function(opened_library_dependency soname out)
  execute_process(COMMAND dpkg-query -S "*/${soname}"
                  OUTPUT_VARIABLE owners ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "no installed package holds ${soname}, which the game opens when first used")
  endif()
  string(REGEX MATCH "^[^:, ]+" package "${owners}")
  execute_process(COMMAND dpkg-query --control-show "${package}" shlibs OUTPUT_VARIABLE shlibs ERROR_QUIET)
  # An entry reads "libcurl 4 libcurl4 (>= 7.88.1)": the library, its major version, the dependency.
  string(REGEX REPLACE "\\.so\\.([0-9]+)$" " \\1" key "${soname}")
  if("${shlibs}" MATCHES "(^|\n)${key} ([^\n]+)")
    set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  else()
    set(${out} "${package}" PARENT_SCOPE)
  endif()
endfunction()
opened_library_dependency(libcurl.so.4 CURL_DEPENDENCY)
opened_library_dependency(libnotify.so.4 NOTIFY_DEPENDENCY)
opened_library_dependency(libgio-2.0.so.0 GIO_DEPENDENCY)  # the desktop's motion setting
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-comfortaa, ${CURL_DEPENDENCY}, ${NOTIFY_DEPENDENCY}, ${GIO_DEPENDENCY}")
# notify-send keeps a free-spin notification after the game has closed. xdg-open opens links, and
# every desktop has it; recommended, its own recommendations would bring X tools, a terminal and a C
# preprocessor to a machine that only plays.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
