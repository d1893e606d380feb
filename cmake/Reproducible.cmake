# One commit builds to the same bytes in any folder: the source and build folders' paths are
# written as relative ones into what the compiler emits (__FILE__, the debug information that
# the build id is computed over). The build folder comes last, so that it wins where it lies
# inside the source folder. The dates come from SOURCE_DATE_EPOCH, which the scripts export
# (scripts/lib/source-date.sh) and which rcc, CPack and the packaging tools honour.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

# The time itself, for the packaging steps that take it as an argument: the same rule as the
# scripts', from the one place that states it (the last commit's date, or the changelog's).
execute_process(
    COMMAND bash -c "source scripts/lib/source-date.sh && echo \"$SOURCE_DATE_EPOCH\""
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE BUSDESK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
