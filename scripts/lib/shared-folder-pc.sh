#!/usr/bin/env bash
# What the emulated PC runs for scripts/test-shared-folder, in the repository's root shared at
# its own path: Samba serving two shares on the PC's loopback (the PC has no network device),
# each mounted twice by Linux's SMB client, SMB 3.1.1, with nosharesock, so two sessions; then
# the shared-folder tests (tests/shared_folder/), once with the client's default cache and once
# with cache=none. The desks are the host's Linux build and the 32-bit Windows build under the
# PC's 32-bit Wine.
set -euo pipefail
build=$PWD/build
tests=$build/tests/shared_folder/busdesk_shared_folder_tests

ip link set lo up
modprobe cifs
modprobe fuse
mkdir -p /srv/depot /srv/cut /run/samba /var/log/samba /mnt/depot-a /mnt/depot-b

# The depot's share as docs/windows-it.md asks for it: SMB 3 alone; strict sync, so that a
# client's flush (an add's sync) reaches the server's disk before it is answered (Samba's
# default, said here as the settings a depot relies on); oplocks off, leases with them, since a
# desk runs on the server itself: a client holding a lease keeps its byte-range locks to itself,
# and the server's desk would never meet them. The share "cut" serves the folder that the
# power-cut tests mount powercut_fs on, which keeps no DOS attributes in extended attributes.
cat >/etc/samba/smb.conf <<'CONF'
[global]
    server role = standalone server
    interfaces = lo
    bind interfaces only = yes
    disable netbios = yes
    smb ports = 445
    server min protocol = SMB3
    load printers = no
    log file = /var/log/samba/log.%m
    strict sync = yes
[depot]
    path = /srv/depot
    read only = no
    oplocks = no
[cut]
    path = /srv/cut
    read only = no
    oplocks = no
    store dos attributes = no
    ea support = no
    map archive = no
CONF
# The share's password is made for this run and kept in a credentials file that only root
# reads, so that it appears in no mount's options and no log.
password=$(head -c 18 /dev/urandom | base64)
printf '%s\n%s\n' "$password" "$password" | smbpasswd -a -s root >/dev/null
credentials=/run/busdesk-share.credentials
(umask 077 && printf 'username=root\npassword=%s\n' "$password" >"$credentials")
# What the server does with them, defaults included.
testparm -sv 2>/dev/null |
    grep -E '^\[|^\s*(strict sync|sync always|oplocks|kernel oplocks|smb2 leases|posix locking|durable handles|level2 oplocks) ='
smbd -D
for _ in $(seq 600); do
    (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && break
    sleep 0.2
done

# The Windows desk runs in the Wine prefix made with the PC.
BUSDESK_WINDOWS_BUILD=$PWD/build-windows32 BUSDESK_WINE=/usr/lib/wine/wine
source scripts/lib/wine.sh
use_pc_wine_prefix
export BUSDESK_WINE
export BUSDESK_SHARED_DESK_EXE=$BUSDESK_WINDOWS_BUILD/tests/shared_folder/busdesk_shared_desk.exe
export BUSDESK_REQUIRE_POWERCUT=1

status=0
for cache in default none; do
    options=vers=3.1.1,nosharesock,credentials=$credentials
    [ "$cache" = none ] && options+=,cache=none
    export BUSDESK_SMB_OPTIONS=$options
    mount -t cifs //127.0.0.1/depot /mnt/depot-a -o "$options"
    mount -t cifs //127.0.0.1/depot /mnt/depot-b -o "$options"
    echo "== the client's cache: $cache ($options)"
    # Two sessions: smbstatus lists one line for each, with its protocol.
    sessions=$(smbstatus -b | grep -c SMB3_11 || true)
    smbstatus -b
    if [ "$sessions" -lt 2 ]; then
        echo "FAIL: the two mounts share one session" >&2
        status=1
    fi
    started=$SECONDS
    # The server's faults once, with the default cache: what they try is the server's disk.
    filter='*'
    [ "$cache" = none ] && filter=SharedFolder.*
    "$tests" --gtest_filter="$filter" --gtest_output="xml:$busdesk_out/cache-$cache.xml" ||
        status=1
    echo "== the tests with the client's cache $cache: $((SECONDS - started)) s"
    umount /mnt/depot-a /mnt/depot-b
done
exit $status
