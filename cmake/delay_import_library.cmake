# Makes a delay import library for one DLL from mingw-w64's ordinary import library of it
# (cmake/DelayLoad.cmake): the .def lists every function that the import library imports, as
# its __imp_ symbols name them.
# Usage: cmake -DNM=... -DDLLTOOL=... -DDLL=name.dll -DIMPORT_LIBRARY=libname.a
#            -DIMPORT_PREFIX=__imp_|__imp__ -DOUTPUT=libname_delay.a -P delay_import_library.cmake
execute_process(COMMAND ${NM} --defined-only ${IMPORT_LIBRARY}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+ I ${IMPORT_PREFIX}[^\n]+" imports "${symbols}")
set(exports "")
foreach(line IN LISTS imports)
    string(REGEX REPLACE "^.* I ${IMPORT_PREFIX}" "" name "${line}")
    string(APPEND exports "${name}\n")
endforeach()
if(exports STREQUAL "")
    message(FATAL_ERROR "${IMPORT_LIBRARY} imports nothing from ${DLL}")
endif()

get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(name ${OUTPUT} NAME)
get_filename_component(stem ${OUTPUT} NAME_WE)
file(WRITE ${folder}/${stem}.def "LIBRARY ${DLL}\nEXPORTS\n${exports}")
# dlltool names the library's symbols after the output's path: made in its folder, so that no
# folder of the build machine gets into a program. --kill-at: i686's stdcall functions are
# exported by their bare names, without the @N.
execute_process(COMMAND ${DLLTOOL} --kill-at --dllname ${DLL} --input-def ${stem}.def
        --temp-prefix ${stem} --output-delaylib ${name}
    WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
