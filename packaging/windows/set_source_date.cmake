# Gives every file under a folder the time SOURCE_DATE_EPOCH (seconds since 1970, UTC), so that
# what is packed from it records the last commit's time, never the build's.
# Usage: cmake -DSOURCE_DATE_EPOCH=N -DFOLDER=DIR -P set_source_date.cmake; or as one of CPack's
# CPACK_PRE_BUILD_SCRIPTS, given CPACK_BUSDESK_SOURCE_DATE_EPOCH, on CPack's staging folder.
if(DEFINED CPACK_TEMPORARY_DIRECTORY)
    set(FOLDER ${CPACK_TEMPORARY_DIRECTORY})
    set(SOURCE_DATE_EPOCH ${CPACK_BUSDESK_SOURCE_DATE_EPOCH})
endif()
if(NOT IS_DIRECTORY "${FOLDER}" OR NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "set_source_date.cmake needs FOLDER and SOURCE_DATE_EPOCH")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES true ${FOLDER}/*)
execute_process(COMMAND touch -h -d @${SOURCE_DATE_EPOCH} -- ${FOLDER} ${files}
    COMMAND_ERROR_IS_FATAL ANY)
