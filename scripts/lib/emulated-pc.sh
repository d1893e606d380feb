# The emulated PC that runs the 32-bit Windows build: these machines' kernels refuse 32-bit code,
# so a 64-bit Debian 12 with 32-bit Wine runs on qemu's software CPU. Its disk is made from
# Debian's packages alone and kept under BUSDESK_PC_CACHE, keyed by a hash of everything that
# goes into it (the packages and the functions below that make it), so a later run boots it in
# seconds and a clean machine makes it from nothing.
#
# A run boots it with the kernel and initrd of its own root and a folder of the host shared at the
# same path inside (9p), runs one script of that folder as the PC's only process, and powers it
# off; its writes to its own disk are thrown away. The PC has no network.
# Usage: source it from the repository's root, then: ensure_emulated_pc; run_on_emulated_pc ...
BUSDESK_PC_CACHE=${BUSDESK_PC_CACHE:-/var/cache/busdesk/emulated-pc}

# What the PC's root holds beside Debian's minimal system: its kernel; 32-bit Wine and the X
# libraries that Wine's X11 driver loads when it finds them (only recommended by Wine); Xvfb with
# xauth for xvfb-run, and xwininfo; ctest; and for the checks of what ships, mingw-w64's objdump
# and windres for the 32-bit programs, and wixl with msibuild for the MSIs those checks build again.
# For the shared folder (scripts/test-shared-folder): Samba as the depot's server, Linux's SMB
# client, FUSE for the power-cut file system under the share, and ip to bring up the loopback.
PC_PACKAGES=(
    linux-image-amd64
    wine wine32:i386
    libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxcomposite1:i386
    libxinerama1:i386 libxfixes3:i386 libxxf86vm1:i386
    xvfb xauth x11-utils
    cmake binutils-mingw-w64-i686 wixl msitools
    samba cifs-utils fuse3 iproute2
)

# The PC's one process: mounts what a system needs and the shared folder at its own path, runs
# the job, keeps its status beside its log, and powers the PC off. If anything goes wrong the
# kernel panics when it ends, and panic=1 with qemu's -no-reboot ends qemu.
# The kernel hands its unknown name=value arguments to it in the environment: busdesk_share (the
# folder), busdesk_job (the script to run), busdesk_out (where its log and status go).
pc_init() {
    cat <<'EOF'
#!/bin/sh
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /tmp
hostname busdesk-pc
modprobe 9pnet_virtio
mkdir -p "$busdesk_share"
# Nothing but this PC writes to the folder while it runs, so its reads are cached.
mount -t 9p -o trans=virtio,version=9p2000.L,cache=loose,msize=524288 busdesk "$busdesk_share"
cd "$busdesk_share"
HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "$busdesk_job" >"$busdesk_out/log" 2>&1 </dev/null
echo $? >"$busdesk_out/status"
cd /
umount "$busdesk_share"
sync
echo o >/proc/sysrq-trigger
sleep 60
EOF
}

# The initramfs holds only what finds the PC's disk: Debian's default (MODULES=most) packs every
# driver of the kernel, which took a quarter of an hour, twice, on a loaded machine.
pc_initramfs_hook() {
    cat <<'EOF'
#!/bin/sh
[ "$1" = prereqs ] && exit 0
. /usr/share/initramfs-tools/hook-functions
for module in virtio_pci virtio_blk crc32c_generic ext4; do
    manual_add_modules "$module"
    echo "$module" >>"$DESTDIR/conf/modules"
done
EOF
}

# Makes the 32-bit Wine prefix that every run starts from, once, on the PC itself: /root/wine-prefix.
pc_make_wine_prefix() {
    cat <<'EOF'
#!/bin/sh
set -eu
export WINEARCH=win32 WINEPREFIX=/root/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine wineboot -i
wineserver -w
test -f /root/wine-prefix/system.reg
EOF
}

# Makes the PC in the folder PC, with WORK for what goes into it: mmdebstrap makes its root in
# WORK/root, with the kernel and initrd copied out beside the disk and /boot emptied, as the PC
# boots from those copies; the initrd's hook and module list are in place before the kernel's
# package is installed. mkfs.ext4 puts the root on a 4 GiB disk (a Wine prefix fills 3 GiB to
# 82%), where a first boot makes the Wine prefix. Not mmdebstrap's ext2 image, which debvm-create
# turns into ext4 without root: it has 1 KiB blocks and no file types, and Wine's first boot on it
# failed after 5 minutes, where on this disk it takes 3.
pc_make() {
    local work=$1 pc=$2
    pc_init >"$work/busdesk-init"
    pc_initramfs_hook >"$work/initramfs-hook"
    # shellcheck disable=SC2016 # a hook's $1 is the root, for mmdebstrap's shell to expand
    mmdebstrap --variant=minbase --architectures=amd64,i386 --include="${PC_PACKAGES[*]}" \
        --dpkgopt=force-unsafe-io \
        --essential-hook='mkdir -p "$1/etc/initramfs-tools/hooks" "$1/etc/initramfs-tools/conf.d"' \
        --essential-hook='echo MODULES=list >"$1/etc/initramfs-tools/conf.d/busdesk-pc"' \
        --essential-hook="upload $work/initramfs-hook /etc/initramfs-tools/hooks/busdesk-pc" \
        --essential-hook='chmod 755 "$1/etc/initramfs-tools/hooks/busdesk-pc"' \
        --customize-hook="upload $work/busdesk-init /sbin/busdesk-init" \
        --customize-hook='chmod 755 "$1/sbin/busdesk-init"' \
        --customize-hook="download /vmlinuz $pc/vmlinuz" \
        --customize-hook="download /initrd.img $pc/initrd.img" \
        --customize-hook='rm -rf "$1"/boot/*' \
        bookworm "$work/root"
    truncate -s 4G "$pc/disk.img"
    mkfs.ext4 -q -F -L busdesk-pc -d "$work/root" "$pc/disk.img"
    mkdir "$work/job"
    pc_make_wine_prefix >"$work/job/make-wine-prefix"
    chmod 755 "$work/job/make-wine-prefix"
    PC_DISK_WRITABLE=1 run_on_emulated_pc "$pc" "$work/job" "$work/job/make-wine-prefix" \
        "$work/job" 1800
}

# The key of the PC that this script makes: a hash of its packages and of its makers' text.
pc_key() {
    {
        printf '%s\n' "${PC_PACKAGES[@]}"
        declare -f pc_init pc_initramfs_hook pc_make_wine_prefix pc_make
    } | sha256sum | cut -c1-16
}

# Makes the PC when the cache lacks it, and sets PC to its folder. It is made under a temporary
# name and renamed once whole, so a run stopped half-way leaves nothing that looks made; builds
# take a lock, so whatever temporary folder another finds is left over and removed, with the PCs
# of other keys.
ensure_emulated_pc() {
    local key
    key=$(pc_key)
    PC=$BUSDESK_PC_CACHE/$key
    [ -f "$PC/disk.img" ] && return 0
    mkdir -p "$BUSDESK_PC_CACHE"
    exec 8>"$BUSDESK_PC_CACHE/lock"
    flock 8
    if [ ! -f "$PC/disk.img" ]; then
        find "$BUSDESK_PC_CACHE" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
        local work=$BUSDESK_PC_CACHE/$key.making
        mkdir -p "$work/pc"
        echo "Making the emulated PC $key in $BUSDESK_PC_CACHE (once; about 8 minutes)"
        local started=$SECONDS
        pc_make "$work" "$work/pc" >"$work/make.log" 2>&1 || {
            tail -n 40 "$work/make.log" >&2
            echo "Could not make the emulated PC; its log: $work/make.log" >&2
            exec 8>&-
            return 1
        }
        mv "$work/pc" "$PC"
        rm -rf "$work"
        echo "Made the emulated PC in $((SECONDS - started)) s"
    fi
    exec 8>&-
}

# Boots the PC in folder PC with the folder SHARE shared at its own path, runs JOB (a script in
# SHARE) as its one process, with its log and status in OUT (a folder in SHARE), and returns
# JOB's status; the log is kept. qemu is stopped after TIMEOUT seconds, however the PC fares.
# Its disk's writes are thrown away, unless PC_DISK_WRITABLE=1. Files the PC makes in SHARE get
# the PC's owners when qemu runs as root, and the runner's otherwise, where passthrough would
# refuse them (security_model=none).
run_on_emulated_pc() {
    local pc=$1 share=$2 job=$3 out=$4 timeout=$5
    case "$share$job$out" in
    *[[:space:]]*)
        echo "The emulated PC cannot share a path with spaces: $share" >&2
        return 1
        ;;
    esac
    rm -f "$out/status" "$out/log"
    local snapshot=on
    [ "${PC_DISK_WRITABLE:-0}" = 1 ] && snapshot=off
    local status=0
    timeout --kill-after=10 "$timeout" qemu-system-x86_64 \
        -accel tcg,thread=multi -smp 2 -m 2048 \
        -nodefaults -display none -no-reboot -monitor none -serial "file:$out/console.log" \
        -kernel "$pc/vmlinuz" -initrd "$pc/initrd.img" \
        -append "root=/dev/vda rw console=ttyS0 panic=1 quiet init=/sbin/busdesk-init busdesk_share=$share busdesk_job=$job busdesk_out=$out" \
        -drive "file=$pc/disk.img,format=raw,if=virtio,snapshot=$snapshot" \
        -virtfs "local,path=$share,mount_tag=busdesk,security_model=none,id=busdesk" \
        -nic none || status=$?
    if [ ! -f "$out/status" ]; then
        echo "The emulated PC ended (qemu's status $status) before its job did; its console:" >&2
        tail -n 30 "$out/console.log" >&2 || true
        return 1
    fi
    return "$(cat "$out/status")"
}
