# What Debian asks of every package's documentation, in /usr/share/doc/busdesk and man1:
# - copyright, in Debian's machine-readable format, made from LICENSE at the root;
# - changelog.gz, this folder's changelog: busdesk is its own Debian package (a native one,
#   its version has no Debian revision), so its one changelog is in Debian's format and
#   installed under the name Debian gives a native package's changelog;
# - guide.html, the operator's guide in Russian (cmake/Guide.cmake), named by the manual pages;
# - busdesk.1.gz, the manual page, in man1 and, in Russian, in ru/man1.
# Compressed with gzip -9n: the best compression, as Debian asks, and no name or time in the
# header, so that the package is the same whenever it is built.
set(debian_dir ${CMAKE_CURRENT_LIST_DIR})
set(debian_out ${PROJECT_BINARY_DIR}/packaging/debian)

# The changelog's newest entry is this version, so the two cannot drift apart.
file(STRINGS ${debian_dir}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^busdesk \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog's newest entry is not ${PROJECT_VERSION}: "
                        "${newest}")
endif()

# LICENSE's copyright line, and the licence text below it as a DEP-5 License field's lines.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(BUSDESK_COPYRIGHT)
set(BUSDESK_LICENSE_TEXT)
foreach(line IN LISTS license_lines)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
        set(BUSDESK_COPYRIGHT ${CMAKE_MATCH_1})
    elseif(BUSDESK_COPYRIGHT AND (BUSDESK_LICENSE_TEXT OR line))
        if(line)
            string(APPEND BUSDESK_LICENSE_TEXT " ${line}\n")
        else()
            string(APPEND BUSDESK_LICENSE_TEXT " .\n")
        endif()
    endif()
endforeach()
string(STRIP "${BUSDESK_LICENSE_TEXT}" BUSDESK_LICENSE_TEXT)
string(PREPEND BUSDESK_LICENSE_TEXT " ")
configure_file(${debian_dir}/copyright.in ${debian_out}/copyright @ONLY)
configure_file(${debian_dir}/busdesk.1.in ${debian_out}/busdesk.1 @ONLY)
configure_file(${debian_dir}/busdesk.ru.1.in ${debian_out}/ru/busdesk.1 @ONLY)

find_program(GZIP gzip REQUIRED)
set(gzipped)
foreach(pair "changelog|${debian_dir}/changelog" "busdesk.1|${debian_out}/busdesk.1"
        "ru/busdesk.1|${debian_out}/ru/busdesk.1")
    string(REPLACE "|" ";" pair ${pair})
    list(GET pair 0 name)
    list(GET pair 1 source)
    set(copy ${debian_out}/gz/${name})
    get_filename_component(copy_dir ${copy} DIRECTORY)
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${copy_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${GZIP} -9nf ${copy}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND gzipped ${copy}.gz)
endforeach()
add_custom_target(busdesk_debian_docs ALL DEPENDS ${gzipped})

install(FILES ${debian_out}/copyright ${debian_out}/gz/changelog.gz ${BUSDESK_GUIDE_HTML}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${debian_out}/gz/busdesk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${debian_out}/gz/ru/busdesk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
