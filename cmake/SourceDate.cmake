# SOURCE_DATE_EPOCH, the one time that the Windows packages record (their files' times, the MSI's
# summary), decided when the build or CPack runs, never when CMake configures, so that an
# incremental build after a new commit takes the new commit's date (the .deb's is
# dpkg-buildpackage's, the changelog's newest entry):
# - the environment's SOURCE_DATE_EPOCH, when it is set;
# - else the last commit's date, when the source folder is a git checkout;
# - else the date of the changelog's newest entry, as dpkg-buildpackage takes it (an unpacked
#   tarball). A changelog whose date does not parse is an error.
#
# Included, it defines busdesk_source_date(VAR SOURCE_DIR). Run as a script, it writes the time
# into a file, touched only when the time changes, so that what depends on the file is made
# again exactly when the date moves:
#   cmake -DSOURCE_DIR=DIR -DOUTPUT=FILE -P SourceDate.cmake
function(busdesk_source_date var source_dir)
    set(date "$ENV{SOURCE_DATE_EPOCH}")
    if(date STREQUAL "" AND EXISTS ${source_dir}/.git)
        find_package(Git QUIET)
        if(Git_FOUND)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${source_dir}
                OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(date STREQUAL "")
        set(changelog ${source_dir}/debian/changelog)
        find_program(BUSDESK_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
        execute_process(
            COMMAND ${BUSDESK_DPKG_PARSECHANGELOG} -l ${changelog} -S Timestamp
            OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_VARIABLE complaint)
        if(NOT date MATCHES "^[0-9]+$")
            message(FATAL_ERROR "No date for what the build makes: SOURCE_DATE_EPOCH is not "
                "set, ${source_dir} is not a git checkout, and the newest entry of ${changelog} "
                "has no date that parses:\n${complaint}")
        endif()
    endif()
    if(NOT date MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${date}'")
    endif()
    set(${var} ${date} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT SOURCE_DIR OR NOT OUTPUT)
        message(FATAL_ERROR "Usage: cmake -DSOURCE_DIR=DIR -DOUTPUT=FILE -P SourceDate.cmake")
    endif()
    busdesk_source_date(date ${SOURCE_DIR})
    file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${date}\n")
endif()
