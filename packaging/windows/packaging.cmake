# What reaches a Windows desk. `cmake --install build-windows --prefix DIR --strip` lays it out:
# busdesk.exe, stripped of its symbols, with busdesk's licence (LICENSE.txt), the notices of the
# mingw-w64 runtime and winpthreads that the static program carries (mingw-w64-notices.txt) and
# the operator's guide (guide.html).
# Every package is made from that layout, staged in the build folder's shipped/:
# - busdesk-<version>-<arch>.msi, the MSI for IT made by wixl from busdesk.wxs.in
#   (make-msi.sh.in), one for each architecture: x64 here, x86 in build-windows32/;
# - busdesk-<version>-windows-<x86_64|x86>.zip, the program and its notices alone for desks that
#   just copy it (CPack's ZIP generator: `cpack --preset windows`, `cpack --preset windows32`);
# - busdesk-setup.exe, made by NSIS from busdesk.nsi.in in the 64-bit build only: one installer
#   for both architectures, carrying build-windows32/'s layout beside its own.
# The program's id, name, publisher and version come from cmake/Identity.cmake and project().
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(BUSDESK_MSI_ARCH x64)
    set(zip_arch x86_64)
    set(BUSDESK_MSI_PROGRAM_FILES ProgramFiles64Folder)
    set(BUSDESK_MSI_WIN64 yes)
    set(mingw_package mingw-w64-x86-64-dev)
else()
    set(BUSDESK_MSI_ARCH x86)
    set(zip_arch x86)
    set(BUSDESK_MSI_PROGRAM_FILES ProgramFilesFolder)
    set(BUSDESK_MSI_WIN64 no)
    set(mingw_package mingw-w64-i686-dev)
endif()

# Every package of one commit is the same bytes in any folder: what they record of a time (the
# files' times in the zip and the installer, the MSI's summary) is the last commit's.
set(with_source_date ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${BUSDESK_SOURCE_DATE_EPOCH})

# The texts a desk gets beside the program, with Windows' line ends so that Notepad shows them.
set(notices_dir ${CMAKE_BINARY_DIR}/notices)
function(busdesk_windows_text source destination preface)
    file(READ ${source} text)
    string(REPLACE "\n" "\r\n" text "${preface}${text}")
    file(WRITE ${destination}.new "${text}")
    configure_file(${destination}.new ${destination} COPYONLY)
    file(REMOVE ${destination}.new)
endfunction()
busdesk_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${notices_dir}/LICENSE.txt "")
# Debian's notices for the mingw-w64 runtime and winpthreads, from the package that holds the
# libraries linked into busdesk.exe (GCC's own runtime, libstdc++, libgcc and libssp, is under
# GCC's runtime library exception, which asks for no notice).
busdesk_windows_text(/usr/share/doc/${mingw_package}/copyright
    ${notices_dir}/mingw-w64-notices.txt
    "busdesk.exe contains the mingw-w64 runtime and its winpthreads library, linked statically.
Their copyright and licence notices follow, as Debian's ${mingw_package} package gives them.

")

# mingw-w64's strip writes into the program's header the time that SOURCE_DATE_EPOCH names, or
# else the time it runs; the program keeps the linker's, none (--no-insert-timestamp).
install(CODE [[
    set(busdesk_source_date "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} 0)
]])
install(TARGETS busdesk RUNTIME DESTINATION .)
install(CODE [[
    set(ENV{SOURCE_DATE_EPOCH} "${busdesk_source_date}")
]])
install(FILES ${notices_dir}/LICENSE.txt ${notices_dir}/mingw-w64-notices.txt DESTINATION .)
# The operator's guide, in Russian (cmake/Guide.cmake), which both installers' Start menus name.
install(FILES ${BUSDESK_GUIDE_HTML} DESTINATION .)

# Staged by the build itself, so the packages are made from what installing lays out, and their
# files carry the last commit's time rather than the build's (set_source_date.cmake).
set(shipped_dir ${CMAKE_BINARY_DIR}/shipped)
set(shipped_exe ${shipped_dir}/busdesk.exe)
add_custom_command(OUTPUT ${shipped_exe}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shipped_dir}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${shipped_dir} --strip
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DATE_EPOCH=${BUSDESK_SOURCE_DATE_EPOCH}
        -DFOLDER=${shipped_dir} -P ${CMAKE_CURRENT_LIST_DIR}/set_source_date.cmake
    DEPENDS busdesk busdesk_guide ${BUSDESK_GUIDE_HTML} ${notices_dir}/LICENSE.txt
        ${notices_dir}/mingw-w64-notices.txt
    COMMENT "Installing what ships into shipped/"
    VERBATIM)
add_custom_target(busdesk_shipped ALL DEPENDS ${shipped_exe})

set(icon ${CMAKE_CURRENT_LIST_DIR}/busdesk.ico)
set(package_sources ${CMAKE_BINARY_DIR}/packaging)

# The installer, in the 64-bit build: it is a 32-bit program, so that it starts on every desk,
# and installs the program of the desk's own architecture.
find_program(BUSDESK_MAKENSIS makensis)
set(BUSDESK_WINDOWS32_BUILD "" CACHE PATH
    "The 32-bit Windows build (build-windows32/), whose program the installer carries too")
if(BUSDESK_MAKENSIS AND BUSDESK_MSI_ARCH STREQUAL x64 AND BUSDESK_WINDOWS32_BUILD)
    set(setup ${CMAKE_BINARY_DIR}/busdesk-setup.exe)
    # The same script as an x86-64 installer, for the tests alone: these machines cannot run
    # the 32-bit one, so Wine runs this one.
    set(setup_for_tests ${package_sources}/busdesk-setup-x86_64.exe)
    set(script ${package_sources}/busdesk.nsi)
    set(shipped32_exe ${BUSDESK_WINDOWS32_BUILD}/shipped/busdesk.exe)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/busdesk.nsi.in ${script} @ONLY)
    set(makensis ${with_source_date} ${BUSDESK_MAKENSIS} -V2 -INPUTCHARSET UTF8
        -DSHIPPED64=${shipped_dir} -DSHIPPED32=${BUSDESK_WINDOWS32_BUILD}/shipped
        -DBUSDESK_ICON=${icon})
    add_custom_command(OUTPUT ${setup} ${setup_for_tests}
        COMMAND ${makensis} -DTARGET=x86-unicode -DOUTFILE=${setup} ${script}
        COMMAND ${makensis} -DTARGET=amd64-unicode -DOUTFILE=${setup_for_tests} ${script}
        DEPENDS ${shipped_exe} ${shipped32_exe} ${script} ${icon} ${BUSDESK_GUIDE_HTML}
        COMMENT "Making busdesk-setup.exe"
        VERBATIM)
    add_custom_target(busdesk_setup DEPENDS ${setup})
endif()

find_program(BUSDESK_WIXL wixl)
find_program(BUSDESK_MSIBUILD msibuild)
if(BUSDESK_WIXL AND BUSDESK_MSIBUILD)
    set(msi ${CMAKE_BINARY_DIR}/busdesk-${PROJECT_VERSION}-${BUSDESK_MSI_ARCH}.msi)
    set(wxs ${package_sources}/busdesk.wxs)
    # wixl finds the files it packs only by paths relative to its script.
    file(RELATIVE_PATH shipped_from_wxs ${package_sources} ${shipped_dir})
    file(RELATIVE_PATH icon_from_wxs ${package_sources} ${icon})
    math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
    set(BUSDESK_MSI_DOWNGRADE_TEXT
        "Уже установлена более новая версия программы «${BUSDESK_DISPLAY_NAME}».")
    # The script for one version. Its product and package codes are named by the upgrade code,
    # the version and the architecture: the same for every build of one version, others for the
    # next version or the other architecture.
    function(busdesk_msi_script version wxs)
        set(PROJECT_VERSION ${version})
        set(msi_build "${version} ${BUSDESK_MSI_ARCH}")
        string(UUID BUSDESK_MSI_PRODUCT_CODE NAMESPACE ${BUSDESK_MSI_UPGRADE_CODE}
            NAME "product ${msi_build}" TYPE SHA1 UPPER)
        string(UUID BUSDESK_MSI_PACKAGE_CODE NAMESPACE ${BUSDESK_MSI_UPGRADE_CODE}
            NAME "package ${msi_build}" TYPE SHA1 UPPER)
        string(UUID BUSDESK_MSI_SHORTCUT_CODE NAMESPACE ${BUSDESK_MSI_UPGRADE_CODE}
            NAME "shortcut ${BUSDESK_MSI_ARCH}" TYPE SHA1 UPPER)
        string(UUID BUSDESK_MSI_GUIDE_SHORTCUT_CODE NAMESPACE ${BUSDESK_MSI_UPGRADE_CODE}
            NAME "guide shortcut ${BUSDESK_MSI_ARCH}" TYPE SHA1 UPPER)
        configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/busdesk.wxs.in ${wxs} @ONLY)
    endfunction()
    busdesk_msi_script(${PROJECT_VERSION} ${wxs})
    # The same program as the next version, for the test that a newer MSI replaces this one.
    busdesk_msi_script(${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch}
        ${package_sources}/busdesk-next.wxs)
    set(make_msi ${package_sources}/make-msi.sh)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/make-msi.sh.in ${make_msi} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    add_custom_command(OUTPUT ${msi}
        COMMAND ${with_source_date} ${make_msi} ${wxs} ${msi}
        DEPENDS ${shipped_exe} ${wxs} ${make_msi} ${icon}
        COMMENT "Making busdesk-${PROJECT_VERSION}-${BUSDESK_MSI_ARCH}.msi"
        VERBATIM)
    add_custom_target(busdesk_msi DEPENDS ${msi})
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_VENDOR ${BUSDESK_PUBLISHER})
set(CPACK_PACKAGE_FILE_NAME busdesk-${PROJECT_VERSION}-windows-${zip_arch})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
# The zip's files carry the last commit's time, as in shipped/.
set(CPACK_BUSDESK_SOURCE_DATE_EPOCH ${BUSDESK_SOURCE_DATE_EPOCH})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/set_source_date.cmake)
include(CPack)
