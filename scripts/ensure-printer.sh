#!/usr/bin/env bash
# Gives a machine without any printer something to print on: a virtual PDF printer (cups-pdf)
# that writes each job as a PDF file into ~/PDF. Does nothing when a printer exists.
set -euo pipefail

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }
has_printer() { lpstat -e 2>/dev/null | grep -q .; }

if scheduler_running && has_printer; then
    exit 0
fi

missing=()
for package in cups printer-driver-cups-pdf; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "No printer here: installing a virtual PDF printer (${missing[*]})"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! scheduler_running; then
    "${sudo[@]}" systemctl start cups 2>/dev/null || "${sudo[@]}" service cups start 2>/dev/null \
        || "${sudo[@]}" cupsd
    for _ in $(seq 50); do
        scheduler_running && break
        sleep 0.1
    done
fi

if has_printer; then
    # Printers of the user's own, perhaps none of them the default: the program lets the user
    # pick one, so nothing is changed.
    echo "Printers ready: $(lpstat -e 2>/dev/null | tr '\n' ' ')"
    exit 0
fi
"${sudo[@]}" lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -D "Virtual PDF printer" 2>/dev/null
if ! lpstat -d 2>/dev/null | grep -q 'destination:'; then
    "${sudo[@]}" lpadmin -d PDF
fi
echo "Printer ready: $(lpstat -d 2>/dev/null). The virtual PDF printer writes its files to ~/PDF."
