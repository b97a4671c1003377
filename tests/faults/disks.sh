#!/usr/bin/env bash
# Prepares (or removes) the two small disks the fault tests write to:
#   <dir>/full      a tiny file system with no space left
#   <dir>/noinode   full as well, and without a free inode: a file in it can still be
#                   rewritten, but not even an empty new file can be made beside it
#   <dir>/readonly  a file system mounted read-only, holding options.ini, a .pnach file
#                   and a database, so that even root cannot change them, and a folder
#                   "portable" holding portable.txt, as a program folder that asks to keep
#                   its files beside the program
# Mounting needs root on Linux; elsewhere nothing is prepared and the tests that need
# these disks skip with a message.
#   disks.sh mount <dir>     disks.sh unmount <dir>
set -u
action=$1
dir=$2

unmount() {
    for d in full noinode readonly; do
        if mountpoint -q "$dir/$d" 2>/dev/null; then
            umount "$dir/$d" 2>/dev/null || umount -l "$dir/$d" 2>/dev/null || true
        fi
    done
    rm -rf "$dir"
}

if [[ $action == unmount ]]; then
    unmount
    exit 0
fi

unmount
mkdir -p "$dir/full" "$dir/noinode" "$dir/readonly"
if [[ $(uname -s) != Linux || $(id -u) -ne 0 ]] ||
    ! mount -t tmpfs -o size=256k,mode=0777 nkr_full "$dir/full" 2>/dev/null; then
    echo "No test disks: mounting needs root on Linux; the tests that need them skip."
    rm -rf "$dir"
    exit 0
fi
# A file that already exists, then no space for anything more.
mkdir -p "$dir/full/config"
printf '[Options]\npath=C:/\nupdate=0\n' >"$dir/full/config/options.ini"
printf 'old content\n' >"$dir/full/ADF1240C.pnach"
dd if=/dev/zero of="$dir/full/filler" bs=4k count=1000 2>/dev/null || true

# Five inodes: the root, config, options.ini, the .pnach file and the filler.
if ! mount -t tmpfs -o size=256k,nr_inodes=5,mode=0777 nkr_noinode "$dir/noinode" 2>/dev/null; then
    unmount
    exit 0
fi
mkdir -p "$dir/noinode/config"
printf '[Options]\npath=C:/\nupdate=0\n' >"$dir/noinode/config/options.ini"
printf 'old content\n' >"$dir/noinode/ADF1240C.pnach"
dd if=/dev/zero of="$dir/noinode/filler" bs=4k count=1000 2>/dev/null || true

if ! mount -t tmpfs -o size=1m,mode=0777 nkr_readonly "$dir/readonly" 2>/dev/null; then
    unmount
    exit 0
fi
mkdir -p "$dir/readonly/config"
printf '[Options]\npath=C:/\nupdate=0\n' >"$dir/readonly/config/options.ini"
printf 'old content\n' >"$dir/readonly/ADF1240C.pnach"
sqlite3 "$dir/readonly/database" \
    "CREATE TABLE \`Games\`(\`name\` varchar(128) NOT NULL,\`crc\` char(8) PRIMARY KEY);
     CREATE TABLE \`Cheats\`(\`id\` integer PRIMARY KEY AUTOINCREMENT,\`crc\` char(8) NOT NULL,\`desc\` varchar(256) NOT NULL,\`lines\` text NOT NULL,\`state\` varchar(1));
     INSERT INTO Games VALUES('Example','ADF1240C');
     INSERT INTO Cheats VALUES(null,'ADF1240C','Max HP','20B31721 24020002','x');"
mkdir -p "$dir/readonly/portable"
printf 'Keep my library beside the program.\n' >"$dir/readonly/portable/portable.txt"
mount -o remount,ro "$dir/readonly"
touch "$dir/ready"
