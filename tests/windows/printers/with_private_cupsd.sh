#!/usr/bin/env bash
# with_private_cupsd.sh BACKEND QUEUE... -- COMMAND [ARGUMENT...]
# Runs the command against a private cupsd that holds the named raw queues on the tests' backend
# (tests/harness/dravenholt-backend), and ends with the command's exit code. Its configuration,
# spool, socket and queues live in a temporary folder, named to the command in
# DRAVENHOLT_TEST_CUPS_DIR; CUPS_SERVER and HOME point there, so neither the system's CUPS nor the
# user's lpoptions is asked. The queues get no default. The cupsd's process id is named in
# DRAVENHOLT_TEST_CUPSD_PID, for a test that stops the print service. The same setup as the Linux
# build's with-private-cups (tests/helpers/CupsHarness.cpp), which the Windows build does not build.
set -euo pipefail

backend=$1
shift
queues=()
while [[ $# -gt 0 && $1 != -- ]]; do
    queues+=("$1")
    shift
done
if [[ $# -lt 2 || ${#queues[@]} -eq 0 ]]; then
    echo "usage: $0 BACKEND QUEUE... -- COMMAND [ARGUMENT...]" >&2
    exit 2
fi
shift

for program in /usr/sbin/cupsd lpadmin lpstat; do
    if ! command -v "$program" >/dev/null; then
        echo "$program is missing: the private cupsd cannot run" >&2
        exit 1
    fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/dravenholt-cups.XXXXXX")
chmod 755 "$dir"
cupsd_pid=
finish() {
    if [[ -n $cupsd_pid ]]; then
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap finish EXIT

mkdir -p "$dir"/{spool,cache,state,log,tmp,home,queues,serverbin/backend}
for link in filter daemon cgi-bin notifier monitor driver; do
    ln -s "/usr/lib/cups/$link" "$dir/serverbin/$link"
done
# Mode 0700 makes cupsd run the backend as root, which may write into this folder.
install -m 0700 "$backend" "$dir/serverbin/backend/dravenholt"

if [[ $(id -u) -eq 0 ]]; then
    user=lp group=lp # cupsd refuses to run its helpers as root
else
    user=$(id -un) group=$(id -gn)
fi
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
DataDir /usr/share/cups
ServerBin $dir/serverbin
User $user
Group $group
CONF
# cupsd refuses configuration files that others may write.
chmod 644 "$dir/cupsd.conf" "$dir/cups-files.conf"

export CUPS_SERVER=$dir/cups.sock HOME=$dir/home DRAVENHOLT_TEST_CUPS_DIR=$dir
unset LPDEST PRINTER

/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
cupsd_pid=$!
export DRAVENHOLT_TEST_CUPSD_PID=$cupsd_pid
for ((tries = 0; ; tries++)); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then
        break
    fi
    if ((tries >= 400)) || ! kill -0 "$cupsd_pid" 2>/dev/null; then
        echo "the private cupsd is not answering:" >&2
        cat "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.05
done
for queue in "${queues[@]}"; do
    # lpadmin warns that raw queues are deprecated; they still work.
    lpadmin -p "$queue" -E -v "dravenholt:$dir/queues/$queue" -m raw 2>/dev/null
done

status=0
"$@" || status=$?
exit "$status"
