# What both Windows builds share: Debian's mingw-w64 (posix threads) for the triplet that
# cmake/mingw-w64-x86_64.cmake or cmake/mingw-w64-i686.cmake names in BUSDESK_MINGW_TRIPLET.
# Everything is linked statically, so the program imports only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${BUSDESK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BUSDESK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BUSDESK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BUSDESK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 7 is the oldest system the program's calls are chosen for.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)
# The sources, whose scripts/lib/wine.sh the build's runner of programs (wine-run) sources.
get_filename_component(BUSDESK_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
# Hardened as far as mingw-w64 goes: the stack protector and the fortified string and memory
# calls, both from GCC's libssp, linked statically like the rest. The PE header carries no time,
# so one commit builds to the same bytes in any folder (cmake/Reproducible.cmake keeps the
# folders out).
set(busdesk_mingw_flags "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
set(CMAKE_C_FLAGS_INIT "${busdesk_mingw_flags}")
set(CMAKE_CXX_FLAGS_INIT "${busdesk_mingw_flags}")
# Relocatable, never executing data, and aware of a terminal server, so that Windows gives each
# thin client's session its own view of the system rather than a compatibility layer.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ \
-fstack-protector-strong -Wl,--dynamicbase,--nxcompat,--tsaware,--no-insert-timestamp")
