# Installing busdesk as a desktop program, and its Debian package.
include(GNUInstallDirs)

set(BUSDESK_APP_ID example.busdesk.Busdesk)
set(BUSDESK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(TARGET busdesk)
    install(TARGETS busdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${BUSDESK_PACKAGING_DIR}/${BUSDESK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BUSDESK_PACKAGING_DIR}/${BUSDESK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${BUSDESK_PACKAGING_DIR}/${BUSDESK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME busdesk)
set(CPACK_PACKAGE_VENDOR "busdesk")
set(CPACK_PACKAGE_CONTACT "busdesk developers <busdesk@busdesk.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Bus trips and route enquiries for a bus depot's reference desk")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps a file of bus trips, checks their times, answers which buses go to a destination "
    "and arrive no later than a given time, and saves the answer as a text file. Russian user "
    "interface.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Qt's libraries come from dpkg-shlibdeps. What is loaded at run time is named here: the
# platform plugins, the Russian translation of Qt's own dialogs, and Carlito, the font the
# window falls back on so that every caption fits its box.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-crosextra-carlito")
include(CPack)
