# What `cmake --install` lays out for a Linux desktop, and so what debian/rules packages: the
# program, its menu entry, icon and metainfo (generated from cmake/Identity.cmake), the
# operator's guide and the manual pages. debhelper adds the copyright file and the changelog,
# and compresses the manual pages.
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

# The operator's guide in Russian (cmake/Guide.cmake), which the manual pages name.
install(FILES ${BUSDESK_GUIDE_HTML} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual page, in English and in Russian.
set(man_out ${PROJECT_BINARY_DIR}/packaging/man)
configure_file(${BUSDESK_PACKAGING_DIR}/man/busdesk.1.in ${man_out}/busdesk.1 @ONLY)
configure_file(${BUSDESK_PACKAGING_DIR}/man/busdesk.ru.1.in ${man_out}/ru/busdesk.1 @ONLY)
install(FILES ${man_out}/busdesk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${man_out}/ru/busdesk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
