# Cross-builds busdesk for 32-bit Windows 7 and later (cmake/mingw-w64.cmake), tests included.
# These machines' kernels cannot run 32-bit programs, 32-bit Wine included: here its programs are
# checked as files (the file_check tests), and its tests run under 32-bit Wine on the emulated PC
# of scripts/test-windows32, whose Wine is at the path below.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BUSDESK_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(BUSDESK_WINE /usr/lib/wine/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
