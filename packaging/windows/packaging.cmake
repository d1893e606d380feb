# What reaches a Windows desk. `cmake --install build-windows --prefix DIR` lays it out: the lone
# busdesk.exe, stripped of its symbols. Every package is made from that layout, staged in the
# build folder's shipped/:
# - busdesk-setup.exe, the installer made by NSIS from busdesk.nsi.in;
# - busdesk-<version>-x64.msi, the MSI for IT made by wixl from busdesk.wxs.in (make-msi.sh.in);
# - busdesk-<version>-windows-x86_64.zip, the program file alone for desks that just copy it
#   (CPack's ZIP generator: `cpack --preset windows`).
# The program's id, name, publisher and version come from cmake/Identity.cmake and project().
set(stripped_exe ${CMAKE_BINARY_DIR}/stripped/busdesk.exe)
add_custom_command(OUTPUT ${stripped_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/stripped
    COMMAND ${CMAKE_STRIP} -o ${stripped_exe} $<TARGET_FILE:busdesk>
    DEPENDS busdesk
    COMMENT "Stripping busdesk.exe for what ships"
    VERBATIM)
add_custom_target(busdesk_stripped ALL DEPENDS ${stripped_exe})
install(PROGRAMS ${stripped_exe} DESTINATION .)

set(shipped_dir ${CMAKE_BINARY_DIR}/shipped)
set(shipped_exe ${shipped_dir}/busdesk.exe)
add_custom_command(OUTPUT ${shipped_exe}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shipped_dir}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${shipped_dir}
    DEPENDS ${stripped_exe}
    COMMENT "Installing what ships into shipped/"
    VERBATIM)

set(icon ${CMAKE_CURRENT_LIST_DIR}/busdesk.ico)
set(package_sources ${CMAKE_BINARY_DIR}/packaging)

find_program(BUSDESK_MAKENSIS makensis)
if(BUSDESK_MAKENSIS)
    set(setup ${CMAKE_BINARY_DIR}/busdesk-setup.exe)
    set(script ${package_sources}/busdesk.nsi)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/busdesk.nsi.in ${script} @ONLY)
    add_custom_command(OUTPUT ${setup}
        COMMAND ${BUSDESK_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DSHIPPED=${shipped_dir}
            -DBUSDESK_ICON=${icon} -DOUTFILE=${setup} ${script}
        DEPENDS ${shipped_exe} ${script} ${icon}
        COMMENT "Making busdesk-setup.exe"
        VERBATIM)
    add_custom_target(busdesk_setup DEPENDS ${setup})
endif()

find_program(BUSDESK_WIXL wixl)
find_program(BUSDESK_MSIBUILD msibuild)
if(BUSDESK_WIXL AND BUSDESK_MSIBUILD)
    set(msi ${CMAKE_BINARY_DIR}/busdesk-${PROJECT_VERSION}-x64.msi)
    set(wxs ${package_sources}/busdesk.wxs)
    # wixl finds the files it packs only by paths relative to its script.
    file(RELATIVE_PATH shipped_from_wxs ${package_sources} ${shipped_dir})
    file(RELATIVE_PATH icon_from_wxs ${package_sources} ${icon})
    set(BUSDESK_MSI_DOWNGRADE_TEXT
        "Уже установлена более новая версия программы «${BUSDESK_DISPLAY_NAME}».")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/busdesk.wxs.in ${wxs} @ONLY)
    set(make_msi ${package_sources}/make-msi.sh)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/make-msi.sh.in ${make_msi} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    add_custom_command(OUTPUT ${msi}
        COMMAND ${make_msi} ${wxs} ${msi}
        DEPENDS ${shipped_exe} ${wxs} ${make_msi} ${icon}
        COMMENT "Making busdesk-${PROJECT_VERSION}-x64.msi"
        VERBATIM)
    add_custom_target(busdesk_msi DEPENDS ${msi})
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${BUSDESK_PUBLISHER})
set(CPACK_PACKAGE_FILE_NAME busdesk-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
