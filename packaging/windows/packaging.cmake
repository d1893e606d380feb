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
# files carry the date of what is built (cmake/SourceDate.cmake: the last commit's), never the
# build's time (set_source_date.cmake). Staged again when that date moves. Its files' times lie
# in the past, so a stamp of the build's own time says when it was staged.
set(shipped_dir ${CMAKE_BINARY_DIR}/shipped)
set(shipped_stamp ${CMAKE_BINARY_DIR}/packaging/shipped.stamp)
add_custom_command(OUTPUT ${shipped_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shipped_dir}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${shipped_dir} --strip
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DATE_FILE=${BUSDESK_SOURCE_DATE_FILE}
        -DFOLDER=${shipped_dir} -P ${CMAKE_CURRENT_LIST_DIR}/set_source_date.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${shipped_stamp}
    DEPENDS busdesk busdesk_guide ${BUSDESK_GUIDE_HTML} ${notices_dir}/LICENSE.txt
        ${notices_dir}/mingw-w64-notices.txt ${BUSDESK_SOURCE_DATE_FILE}
    COMMENT "Installing what ships into shipped/"
    VERBATIM)
add_custom_target(busdesk_shipped ALL DEPENDS ${shipped_stamp})
add_dependencies(busdesk_shipped busdesk_source_date)

set(icon ${CMAKE_CURRENT_LIST_DIR}/busdesk.ico)
set(package_sources ${CMAKE_BINARY_DIR}/packaging)

# The installer, in the 64-bit build: it is a 32-bit program, so that it starts on every desk,
# and installs the program of the desk's own architecture. It carries the 32-bit program as the
# 32-bit build lays it out, in the folder the preset names (build-windows32/); the target
# busdesk_windows32_shipped configures that build with its own preset if it is not yet, and
# brings its shipped/ up to date, so the installer never hangs on the order the builds ran in.
find_program(BUSDESK_MAKENSIS makensis)
set(BUSDESK_WINDOWS32_BUILD "" CACHE PATH
    "The 32-bit Windows build (preset windows32), whose program the installer carries too")
if(BUSDESK_MAKENSIS AND BUSDESK_MSI_ARCH STREQUAL x64 AND BUSDESK_WINDOWS32_BUILD)
    set(shipped32_stamp ${BUSDESK_WINDOWS32_BUILD}/packaging/shipped.stamp)
    # A stamp of this build's own, so that cleaning this build never deletes that one's cache.
    set(windows32_configured ${package_sources}/windows32-configured)
    add_custom_command(OUTPUT ${windows32_configured}
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} --preset windows32
            -B ${BUSDESK_WINDOWS32_BUILD}
        COMMAND ${CMAKE_COMMAND} -E touch ${windows32_configured}
        COMMENT "Configuring the 32-bit build"
        VERBATIM)
    # Its own make, not ours: this one's jobserver is not handed down to it.
    add_custom_target(busdesk_windows32_shipped
        COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL
            ${CMAKE_COMMAND} --build ${BUSDESK_WINDOWS32_BUILD} --target busdesk_shipped
        DEPENDS ${windows32_configured}
        COMMENT "Bringing the 32-bit build's shipped/ up to date"
        VERBATIM)

    set(setup ${CMAKE_BINARY_DIR}/busdesk-setup.exe)
    # The same script as an x86-64 installer, for the tests alone: these machines cannot run
    # the 32-bit one, so Wine runs this one.
    set(setup_for_tests ${package_sources}/busdesk-setup-x86_64.exe)
    set(script ${package_sources}/busdesk.nsi)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/busdesk.nsi.in ${script} @ONLY)
    # The installer's files carry the times they have in both builds' shipped/.
    set(makensis ${BUSDESK_MAKENSIS} -V2 -INPUTCHARSET UTF8
        -DSHIPPED64=${shipped_dir} -DSHIPPED32=${BUSDESK_WINDOWS32_BUILD}/shipped
        -DBUSDESK_ICON=${icon})
    add_custom_command(OUTPUT ${setup} ${setup_for_tests}
        COMMAND ${makensis} -DTARGET=x86-unicode -DOUTFILE=${setup} ${script}
        COMMAND ${makensis} -DTARGET=amd64-unicode -DOUTFILE=${setup_for_tests} ${script}
        DEPENDS ${shipped_stamp} ${shipped32_stamp} ${script} ${icon} ${BUSDESK_GUIDE_HTML}
        COMMENT "Making busdesk-setup.exe"
        VERBATIM)
    add_custom_target(busdesk_setup DEPENDS ${setup})
    add_dependencies(busdesk_setup busdesk_shipped busdesk_windows32_shipped)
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
    set(BUSDESK_MSI_SETUP_INSTALLED_TEXT
        "Программа «${BUSDESK_DISPLAY_NAME}» уже установлена программой busdesk-setup.exe. Сначала удалите её, затем запустите установку снова.")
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
        COMMAND ${make_msi} ${wxs} ${msi}
        DEPENDS ${shipped_stamp} ${wxs} ${make_msi} ${icon} ${BUSDESK_SOURCE_DATE_FILE}
        COMMENT "Making busdesk-${PROJECT_VERSION}-${BUSDESK_MSI_ARCH}.msi"
        VERBATIM)
    add_custom_target(busdesk_msi DEPENDS ${msi})
    add_dependencies(busdesk_msi busdesk_shipped)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_VENDOR ${BUSDESK_PUBLISHER})
set(CPACK_PACKAGE_FILE_NAME busdesk-${PROJECT_VERSION}-windows-${zip_arch})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
# The zip's files carry the date of what is built, as in shipped/, decided when CPack runs
# (cmake/CPackSourceDate.cmake); the zip itself is packed by pack_zip.cmake, in an order and
# with times that no folder listing or time zone changes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/set_source_date.cmake)
find_program(BUSDESK_ZIP zip)
set(CPACK_BUSDESK_ZIP ${BUSDESK_ZIP})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/pack_zip.cmake)
include(CPack)
