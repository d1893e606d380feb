# Who busdesk is, in one place: everything that names the program to a system (the desktop
# entry, the metainfo, the window's desktop entry, the Windows manifest and version resource,
# the installer and the MSI) is generated from these and from the version
# and release date of debian/changelog's newest entry (cmake/Changelog.cmake).
set(BUSDESK_APP_ID example.busdesk.Busdesk)
# The class of the Qt window, by which the desktop ties it to its menu entry (StartupWMClass).
set(BUSDESK_WINDOW_CLASS busdesk)
# The name in the menus, the Start menu shortcut and the list of installed programs.
set(BUSDESK_DISPLAY_NAME "Справочная автобусного парка")
set(BUSDESK_PUBLISHER busdesk)
# The operator's guide's Start menu shortcut.
set(BUSDESK_GUIDE_NAME "Руководство оператора")
# The MSI's upgrade code: the same for every version, so that a newer MSI replaces an older one.
# Never change it.
set(BUSDESK_MSI_UPGRADE_CODE A97E8C83-7E20-4FD0-8D99-BA9C62B1CD1F)
