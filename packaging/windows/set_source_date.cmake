# Gives every file under a folder the time that what the build makes records
# (cmake/SourceDate.cmake), so that what is packed from it never records the build's time.
# Usage: cmake -DSOURCE_DATE_FILE=FILE -DFOLDER=DIR -P set_source_date.cmake, with the file that
# the target busdesk_source_date writes; or as one of CPack's CPACK_PRE_BUILD_SCRIPTS, on CPack's
# staging folder, with the SOURCE_DATE_EPOCH that cmake/CPackSourceDate.cmake exports.
if(DEFINED CPACK_TEMPORARY_DIRECTORY)
    set(FOLDER ${CPACK_TEMPORARY_DIRECTORY})
    set(date "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${SOURCE_DATE_FILE}")
    file(STRINGS ${SOURCE_DATE_FILE} date LIMIT_COUNT 1)
endif()
if(NOT IS_DIRECTORY "${FOLDER}" OR NOT date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "set_source_date.cmake needs FOLDER and a date")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES true ${FOLDER}/*)
execute_process(COMMAND touch -h -d @${date} -- ${FOLDER} ${files}
    COMMAND_ERROR_IS_FATAL ANY)
