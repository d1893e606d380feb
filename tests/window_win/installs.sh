# What the install tests share, sourced by each: where Wine puts an install, and taking every
# busdesk install out of the test's Wine prefix. A test takes them out before it starts and when
# it ends, however it ends, so that nothing a failed or stopped test installed meets the next
# test in that prefix. The tests that install hold the prefix alone (ctest's program_files lock).
# Needs: wine, the Wine loader that runs the test's programs.

# Whatever Wine starts beside them must not hold the test's output open: nothing is shown.
quiet() { "$@" </dev/null >/dev/null 2>&1; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null; }
# The Windows name of a file of this machine, by the Z: drive that every Wine prefix has for /,
# as winepath -w gives it; written out here, since a winepath started while an installer's
# programs end may give nothing, and a command line with no program name fails with 9009.
windows_path() { printf 'Z:%s\n' "$1" | tr / '\\'; }

program_files=$(unix_path 'C:\Program Files')
every_users_menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
app_data=$("$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
users_menu=$(unix_path "$app_data\Microsoft\Windows\Start Menu\Programs")
uninstall_keys='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The keys of the installed programs whose publisher is busdesk: an MSI's product code, or the
# installer's own key (busdesk).
busdesk_uninstall_keys() {
    "$wine" reg query "$uninstall_keys" /s 2>/dev/null | tr -d '\r' |
        awk '/^HKEY/ {key = $0} /Publisher.*REG_SZ.*busdesk$/ {print key}' |
        sed 's/.*\\//' | sort -u
}

# The installed programs that MSI and the installer list under busdesk's name, by their versions.
listed_versions() {
    "$wine" reg query "$uninstall_keys" /s 2>/dev/null | tr -d '\r' |
        awk '/^HKEY/ {key = $0} /Publisher.*REG_SZ.*busdesk$/ {busdesk[key] = 1}
             /DisplayVersion/ {version[key] = $NF}
             END {for (k in busdesk) print version[k]}' | sort
}

# Each MSI removed by msiexec and the installer's install by its uninstaller, which waits when
# told its folder (_?=); then whatever is left, files, shortcuts and keys, taken away by hand.
remove_busdesk() {
    local key location folder menu
    for key in $(busdesk_uninstall_keys); do
        case $key in
        \{*) quiet "$wine" msiexec /x "$key" /qn || true ;;
        esac
    done
    location=$("$wine" reg query "$uninstall_keys\\busdesk" /v InstallLocation 2>/dev/null |
        tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    for folder in "$location" 'C:\Program Files\busdesk'; do
        [ -n "$folder" ] || continue
        if [ -f "$(unix_path "$folder")/uninstall.exe" ]; then
            quiet "$wine" "$(unix_path "$folder")/uninstall.exe" /S "_?=$folder" || true
        fi
        rm -rf "$(unix_path "$folder")"
    done
    for menu in "$every_users_menu" "$users_menu"; do
        rm -f "$menu/Справочная автобусного парка.lnk" "$menu/Руководство оператора.lnk"
    done
    for key in $(busdesk_uninstall_keys); do
        quiet "$wine" reg delete "$uninstall_keys\\$key" /f || true
    done
}
