# Delay-loaded DLLs for the Windows builds. A program linked with busdesk_delay_load(<dll>)'s
# library loads <dll>.dll on its first call into it, not before the program's own code runs.
#
# mingw-w64 ships only ordinary import libraries, so the delay import library is made at build
# time from the ordinary one (cmake/delay_import_library.cmake): every function that it imports
# is listed in a .def, from which dlltool makes the delay import library. A call into the DLL
# then goes through a thunk to __delayLoadHelper2, from mingw-w64's runtime, which loads the DLL
# and finds the function the first time.
#
# GNU ld leaves the delay import directory of the PE header empty: the programs' delay imports
# are found by their __DELAY_IMPORT_DESCRIPTOR_ symbols (tests/core_win/check_imports.sh).
set(BUSDESK_DELAY_IMPORT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/delay_import_library.cmake)

# Makes the interface library delay_<dll>, to link in place of <dll>.
function(busdesk_delay_load dll)
    find_library(import_library NAMES lib${dll}.a REQUIRED NO_CACHE)
    # i686's C names carry a leading underscore, and its stdcall functions their @N.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(import_prefix __imp__)
    else()
        set(import_prefix __imp_)
    endif()
    set(library ${CMAKE_BINARY_DIR}/delay_load/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${library}
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DDLL=${dll}.dll
            -DIMPORT_LIBRARY=${import_library} -DIMPORT_PREFIX=${import_prefix}
            -DOUTPUT=${library} -P ${BUSDESK_DELAY_IMPORT_SCRIPT}
        DEPENDS ${import_library} ${BUSDESK_DELAY_IMPORT_SCRIPT}
        COMMENT "Making the delay import library of ${dll}.dll"
        VERBATIM)
    add_custom_target(delay_${dll}_library DEPENDS ${library})
    add_library(delay_${dll} INTERFACE)
    target_link_libraries(delay_${dll} INTERFACE ${library})
    add_dependencies(delay_${dll} delay_${dll}_library)
endfunction()
