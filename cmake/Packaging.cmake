# What an installation holds besides the two programs (menu entry, icons,
# MIME type, AppStream entry, manual pages, licences, changelog), and the
# Debian package that CPack makes of it (scripts/package runs cpack).
# Paths are relative to the install prefix: /usr/local for a plain
# `cmake --install`, /usr inside the package.
include(GNUInstallDirs)

set(QUILLMERE_APP_ID org.quillmere.quillmere)
set(QUILLMERE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmere)
set(_generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_generated})

# Directories that install() creates are 0755 whatever the umask, as a
# package's must be.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(QUILLMERE_GZIP gzip)
find_program(QUILLMERE_SCDOC scdoc)
find_program(QUILLMERE_RSVG_CONVERT rsvg-convert)

# --- the window's desktop integration (freedesktop systems)
if(QUILLMERE_GUI AND UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/${QUILLMERE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/${QUILLMERE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/quillmere-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillmere.xml)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/quillmere.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # Menus that take no SVG icons use the PNG, rendered from the same SVG.
  if(QUILLMERE_RSVG_CONVERT)
    set(_png ${_generated}/quillmere.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${QUILLMERE_RSVG_CONVERT} --width 256 --height 256 --output ${_png}
              ${PROJECT_SOURCE_DIR}/resources/quillmere.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/resources/quillmere.svg
      COMMENT "Rendering the 256 px program icon"
      VERBATIM)
    add_custom_target(quillmere_png_icon ALL DEPENDS ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  else()
    message(STATUS "rsvg-convert not found (Debian: librsvg2-bin): the 256 px PNG icon is left out")
  endif()
endif()

# --- manual pages, from scdoc sources that name the version and web host
if(UNIX AND QUILLMERE_SCDOC AND QUILLMERE_GZIP)
  set(_pages quillmere-cli)
  if(QUILLMERE_GUI)
    list(APPEND _pages quillmere)
  endif()
  set(_page_files "")
  foreach(_page IN LISTS _pages)
    set(_source ${_generated}/${_page}.1.scd)
    set(_out ${_generated}/${_page}.1.gz)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${_page}.1.scd ${_source} @ONLY)
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -DSCDOC=${QUILLMERE_SCDOC} -DGZIP=${QUILLMERE_GZIP}
              -DSOURCE=${_source} -DPAGE=${_out} -P ${PROJECT_SOURCE_DIR}/cmake/ScdocManPage.cmake
      DEPENDS ${_source} ${PROJECT_SOURCE_DIR}/cmake/ScdocManPage.cmake
      COMMENT "Writing the manual page ${_page}(1)"
      VERBATIM)
    list(APPEND _page_files ${_out})
  endforeach()
  add_custom_target(quillmere_man_pages ALL DEPENDS ${_page_files})
  install(FILES ${_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(UNIX)
  message(STATUS "scdoc or gzip not found (Debian: scdoc): the manual pages are left out")
endif()

# --- licences, copyright and changelog
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${QUILLMERE_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/LICENSE
  DESTINATION ${QUILLMERE_DOC_DIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/map/LICENSE
  DESTINATION ${QUILLMERE_DOC_DIR}/map)
if(QUILLMERE_GZIP)
  set(_changelog ${_generated}/changelog.gz)
  add_custom_command(OUTPUT ${_changelog}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${_generated}/changelog
    COMMAND ${QUILLMERE_GZIP} -9 -n -f ${_generated}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(quillmere_changelog ALL DEPENDS ${_changelog})
  install(FILES ${_changelog} DESTINATION ${QUILLMERE_DOC_DIR})
endif()

# --- the Debian package
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Quillmere developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillmere developers <developers@quillmere.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.quillmere.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert TomTom MyDrive favourites into POI files and edit them")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quillmere turns the favourites of a TomTom MyDrive account into
point-of-interest files that a TomTom navigation device loads, and edits
such POI files.

It reads the MyDrive backup (JSON, plain or gzip-compressed) and the POI
file of the device, checks exactly the favourites that the POI file lacks,
and copies, edits, renames, deletes and sorts POIs before saving them as
TomTom OV2 or GPX 1.0 files. The window speaks English, German and French.

The package also holds quillmere-cli, a batch tool that lists, converts and
compares these files without a display.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_QUILLMERE_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebRemoveComments.cmake)

set(CPACK_DEBIAN_PACKAGE_NAME quillmere)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) computes the libraries from the binaries; Qt's
# own German and French texts come from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
