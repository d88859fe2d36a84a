# The Debian package, made by CPack from the install rules: `cpack -G DEB` in the build folder
# writes kalven_VERSION_ARCH.deb. Its dependencies are those dpkg-shlibdeps finds in the programs,
# plus the Qt platform plugins and the fonts that the programs load at run time. The man pages
# are made at build time from the programs' --help by help2man (cmake/manuel.cmake).

if(TARGET kalven)
  target_compile_definitions(kalven PRIVATE KALVEN_VERSION="${PROJECT_VERSION}")
endif()
# A sanitizer build is for testing, never for a package; its programs are not run at build time.
if(KALVEN_SANITIZE OR NOT TARGET kalven OR NOT TARGET kalven-cli)
  return()
endif()

# The man pages and the launcher's page, which points at kalven's.
find_program(KALVEN_HELP2MAN help2man)
set(manuels ${CMAKE_BINARY_DIR}/manuels)
if(KALVEN_HELP2MAN)
  add_custom_command(
    OUTPUT ${manuels}/kalven.1.gz ${manuels}/kalven-cli.1.gz ${manuels}/kalven-lancer.1.gz
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${KALVEN_HELP2MAN} -DKALVEN=$<TARGET_FILE:kalven>
            -DKALVEN_CLI=$<TARGET_FILE:kalven-cli> -DVERSION=${PROJECT_VERSION} -DSORTIE=${manuels}
            -P ${PROJECT_SOURCE_DIR}/cmake/manuel.cmake
    DEPENDS kalven kalven-cli ${PROJECT_SOURCE_DIR}/cmake/manuel.cmake
            ${PROJECT_SOURCE_DIR}/cmake/manuel/kalven.h2m ${PROJECT_SOURCE_DIR}/cmake/manuel/kalven-cli.h2m
    COMMENT "Pages de manuel de kalven et kalven-cli (help2man)")
  add_custom_target(kalven_manuels ALL DEPENDS ${manuels}/kalven.1.gz)
  install(FILES ${manuels}/kalven.1.gz ${manuels}/kalven-cli.1.gz ${manuels}/kalven-lancer.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man introuvable : ni pages de manuel ni paquet complet")
endif()

# AppStream metadata, and the two files Debian wants in every package's documentation folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/example.kalven.kalven.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${PROJECT_SOURCE_DIR}/data/paquet/changelog ${CMAKE_BINARY_DIR}/paquet/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/paquet/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/paquet/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/paquet/changelog)
add_custom_target(kalven_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/paquet/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/paquet/copyright ${CMAKE_BINARY_DIR}/paquet/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalven)
set(CPACK_PACKAGE_VENDOR Kalven)
set(CPACK_PACKAGE_CONTACT "Kalven <paquets@kalven.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Earth globe with the Sun, the Moon and the planets at their zenith")
# Lines of the long description stay under 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Kalven computes the Sun, the Moon and the planets from Mercury to Saturn for
a date, a Universal Time and a place, and draws each body at the point of the
Earth that has it at the zenith, on an orthographic globe with coastlines,
places, the tropics and the zodiac band. It animates the sky hour by hour,
turns the globe and keeps the trails of the Sun, Venus and Mercury. It can
shade the day, the three twilights and the night on the globe, and compute
the bodies with a precise engine built on ERFA instead of its classical
series. Its interface is in French.

kalven-cli writes the same ephemerides as text or JSON, and the same pictures
as PNG files, without a display; with --frames it writes an animation frame
by frame, as PNG files or as one line or JSON object per frame.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://kalven.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xplanet-images: the pictures of the Earth by day and by night that "Relief" shows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra, libtimezonemap-data, tzdata, xplanet-images")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

# The package test builds it with cpack and checks it with dpkg-deb, appstreamcli and lintian.
add_test(NAME paquet_deb COMMAND bash ${PROJECT_SOURCE_DIR}/tests/paquet/paquet.sh
         ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(paquet_deb PROPERTIES TIMEOUT 300)
