# Cross-builds busdesk for 64-bit Windows 7 and later (cmake/mingw-w64.cmake). Programs that the
# build runs (the tests) run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BUSDESK_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Test programs run under Wine, through a script that gives them the Wine environment of
# scripts/lib/wine.sh, in the build's own prefix.
set(BUSDESK_WINE /usr/lib/wine/wine64)
if(EXISTS ${BUSDESK_WINE})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
