# The hardening every Debian package gets from dpkg-buildflags on Debian 12 (with hardening=+all):
# the stack protector, glibc's checked calls, control-flow protection, format-string warnings,
# and full RELRO with every symbol bound at start-up. busdesk opens records files that come from
# anywhere, so the program that ships is built like Debian's own.
#
# Here rather than in a preset's flags, so that every build made from the project's CMake gets
# it whatever its preset (and a packager's own flags are added, not replaced). The sanitizer and
# fuzz builds turn it off: they never ship, and the sanitizers' interceptors do the checked
# calls' work themselves.
option(BUSDESK_HARDENING "Build with Debian's hardening flags" ON)
if(NOT BUSDESK_HARDENING)
    return()
endif()

add_compile_options(-fstack-protector-strong -fcf-protection -Wformat -Werror=format-security
    -Wdate-time)
# glibc's checked calls need the optimiser: at -O0 the headers only warn.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
