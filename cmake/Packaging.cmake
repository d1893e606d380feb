# Installing busdesk as a desktop program, and its Debian package. The desktop entry and the
# metainfo are generated from cmake/Identity.cmake.
include(GNUInstallDirs)

set(BUSDESK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(BUSDESK_DESKTOP_FILE ${PROJECT_BINARY_DIR}/packaging/${BUSDESK_APP_ID}.desktop)
set(BUSDESK_METAINFO_FILE ${PROJECT_BINARY_DIR}/packaging/${BUSDESK_APP_ID}.metainfo.xml)
configure_file(${BUSDESK_PACKAGING_DIR}/desktop-entry.desktop.in ${BUSDESK_DESKTOP_FILE} @ONLY)
configure_file(${BUSDESK_PACKAGING_DIR}/metainfo.xml.in ${BUSDESK_METAINFO_FILE} @ONLY)

if(TARGET busdesk)
    install(TARGETS busdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${BUSDESK_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BUSDESK_PACKAGING_DIR}/busdesk.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BUSDESK_APP_ID}.svg)
install(FILES ${BUSDESK_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR ${BUSDESK_PUBLISHER})
set(CPACK_PACKAGE_CONTACT "busdesk developers <busdesk@busdesk.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Bus trips and route enquiries for a bus depot's reference desk")
# One line of the description per line of the control file, each within Debian's 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps a file of bus trips, checks their times, answers which buses go to a\n"
    "destination and arrive no later than a given time, and saves the answer as a\n"
    "text file. Russian user interface.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The folders CPack makes while staging get Debian's 755 whatever the packager's umask: under
# umask 002 they were group-writable in the package, and dpkg makes them so on the desk.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Qt's libraries come from dpkg-shlibdeps. What is loaded at run time is named here: the
# platform plugins, the Russian translation of Qt's own dialogs, and Carlito, the font the
# window falls back on so that every caption fits its box.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-crosextra-carlito")
include(${BUSDESK_PACKAGING_DIR}/debian/docs.cmake)
include(CPack)
