# CPack's post-build script for the Windows zips: packs the zip again, with Info-ZIP's zip, from
# CPack's staging folder. CPack's ZIP generator writes the files in the order their folder lists
# them, their DOS times in the local time zone, and an extra field with each file's inode change
# time and its owner's uid and gid, so two builds of one commit would differ. Here the files go
# in byte order of their names, with no extra field (-X), their times read in UTC: each is the
# date that set_source_date.cmake gave the staged files.
if(NOT CPACK_BUSDESK_ZIP)
    message(FATAL_ERROR "No zip program (Info-ZIP's zip) was found when the build was configured")
endif()
file(GLOB_RECURSE files RELATIVE ${CPACK_TEMPORARY_DIRECTORY} LIST_DIRECTORIES false
    ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT files)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${zip})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CPACK_BUSDESK_ZIP} -X -D -q -9 ${zip} -- ${files}
        WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
