# Cross-builds busdesk for 32-bit Windows 7 and later (cmake/mingw-w64.cmake), tests included.
# These machines cannot run 32-bit programs, 32-bit Wine included: nothing of this build runs
# here, and its programs are checked as files (the file_check tests).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BUSDESK_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
