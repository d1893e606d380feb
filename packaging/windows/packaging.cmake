# The two ways busdesk.exe reaches a desk: busdesk-setup.exe, an installer made by NSIS, and
# busdesk-<version>-windows-x86_64.zip, which holds the lone program file for desks that just
# copy it. Both land in the build folder and carry the program without its debugging symbols.
set(shipped_dir ${CMAKE_BINARY_DIR}/shipped)
set(shipped_exe ${shipped_dir}/busdesk.exe)
add_custom_command(OUTPUT ${shipped_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${shipped_dir}
    COMMAND ${CMAKE_STRIP} -o ${shipped_exe} $<TARGET_FILE:busdesk>
    DEPENDS busdesk
    COMMENT "Stripping busdesk.exe for the installer and the zip"
    VERBATIM)

find_program(BUSDESK_MAKENSIS makensis)
if(BUSDESK_MAKENSIS)
    set(setup ${CMAKE_BINARY_DIR}/busdesk-setup.exe)
    set(script ${CMAKE_CURRENT_LIST_DIR}/busdesk.nsi)
    set(icon ${CMAKE_CURRENT_LIST_DIR}/busdesk.ico)
    add_custom_command(OUTPUT ${setup}
        COMMAND ${BUSDESK_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DBUSDESK_EXE=${shipped_exe}
            -DBUSDESK_ICON=${icon} -DBUSDESK_VERSION=${PROJECT_VERSION} -DOUTFILE=${setup}
            ${script}
        DEPENDS ${shipped_exe} ${script} ${icon}
        COMMENT "Making busdesk-setup.exe"
        VERBATIM)
    add_custom_target(busdesk_setup DEPENDS ${setup})
endif()

set(zip ${CMAKE_BINARY_DIR}/busdesk-${PROJECT_VERSION}-windows-x86_64.zip)
add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- busdesk.exe
    WORKING_DIRECTORY ${shipped_dir}
    DEPENDS ${shipped_exe}
    COMMENT "Making the zip of busdesk.exe"
    VERBATIM)
add_custom_target(busdesk_zip DEPENDS ${zip})
