# Installing Colorwood as a desktop app (cmake --install, or the Debian package CPack makes):
#   bin/colorwood                          the program
#   share/colorwood/resources/             its pictures, sounds and levels; the program finds
#                                          them from its own path, so any prefix works
#   share/applications, share/metainfo,    the menu entry, the AppStream metadata and the
#   share/icons/hicolor                    icons (content/desktop/)
#   share/man/man6, share/doc/colorwood    the manual page, the copyright and the changelog

install(TARGETS colorwood RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/resources/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/colorwood/resources)

# Debian keeps the manual page and the changelog compressed, without a time stamp inside.
set(desktop_sources ${PROJECT_SOURCE_DIR}/content/desktop)
set(packed ${PROJECT_BINARY_DIR}/packed)
find_program(GZIP gzip REQUIRED)
foreach(file colorwood.6 changelog)
  add_custom_command(
    OUTPUT ${packed}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packed}
    COMMAND ${GZIP} -9nc ${desktop_sources}/${file} > ${packed}/${file}.gz
    DEPENDS ${desktop_sources}/${file}
    COMMENT "packing ${file}"
    VERBATIM)
  list(APPEND packed_files ${packed}/${file}.gz)
endforeach()
add_custom_target(colorwood_packed_docs ALL DEPENDS ${packed_files})
install(FILES ${packed}/colorwood.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packed}/changelog.gz ${desktop_sources}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/colorwood)

# The Debian package: its runtime libraries found by dpkg-shlibdeps from the program itself, so
# nothing the build alone needs (compilers, headers, test libraries) is asked for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME colorwood)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Colorwood developers")
set(CPACK_PACKAGE_CONTACT "Colorwood developers <dev@colorwood.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coloring book and drawing games for young children")
# The long description under the summary line; CPack indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Colorwood is a coloring and drawing app for young children: a coloring book,
color by number, glow painting and four small games. Everything meant for
grown-ups sits behind a parental gate, and a kiosk mode keeps the app on the
whole screen until a grown-up answers the gate.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://colorwood.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is read as a file, so dpkg-shlibdeps cannot see it; links open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
