# One commit builds to the same bytes in any folder: the source and build folders' paths are
# written as relative ones into what the compiler emits (__FILE__, the debug information that
# the build id is computed over). The build folder comes last, so that it wins where it lies
# inside the source folder.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

# The date that the Windows packages record (cmake/SourceDate.cmake), decided at every build and
# kept in BUSDESK_SOURCE_DATE_FILE; what records it depends on that file and on the target
# busdesk_source_date, and is made again when the date moves (a new commit). The .deb records
# dpkg-buildpackage's SOURCE_DATE_EPOCH.
if(NOT WIN32)
    return()
endif()
set(BUSDESK_SOURCE_DATE_FILE ${PROJECT_BINARY_DIR}/source-date-epoch)
add_custom_target(busdesk_source_date ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${BUSDESK_SOURCE_DATE_FILE}
        -P ${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake
    BYPRODUCTS ${BUSDESK_SOURCE_DATE_FILE}
    VERBATIM)
# CPack decides it again when it runs, by the same rule, for the times of the packages' files.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackSourceDate.cmake)
set(CPACK_BUSDESK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
