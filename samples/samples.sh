#!/usr/bin/env bash
# The sample spreadsheets shipped in the program's Samples folder: SAMPLES.sh OUTDIR writes their
# flat-ODS sources; the build converts them with the office.
set -euo pipefail
here=$(dirname "$0") out=$1
mkdir -p "$out"
"$here/make-fods.sh" "$out/Sales Summary 2026.fods" "Quarterly Sales Summary 2026" "Kestrivel Outdoor Supplies - all figures in EUR" \
    "Region|Q1|Q2|Q3|Q4|Total" \
    "North|41200|45350|52100|48800|=SUM([.B5:.E5])" \
    "South|38900|42100|47600|51250|=SUM([.B6:.E6])" \
    "East|29400|31800|36150|33900|=SUM([.B7:.E7])" \
    "West|35700|39950|41200|44600|=SUM([.B8:.E8])" \
    "Online|22800|27300|31900|39400|=SUM([.B9:.E9])" \
    "TOTAL|Total|=SUM([.B5:.B9])|=SUM([.C5:.C9])|=SUM([.D5:.D9])|=SUM([.E5:.E9])|=SUM([.F5:.F9])"
"$here/make-fods.sh" "$out/Invoice 1047.fods" "Invoice No. 1047" "Billed to: Harbour Lane Bakery, 12 Harbour Lane - due within 30 days" \
    "Item|Quantity|Unit price|Amount" \
    "Flour, 25 kg sack|8|21.50|=[.B5]*[.C5]" \
    "Rye flour, 10 kg|5|14.20|=[.B6]*[.C6]" \
    "Butter, 5 kg block|6|38.90|=[.B7]*[.C7]" \
    "Baking paper roll|12|4.75|=[.B8]*[.C8]" \
    "Delivery|1|18.00|=[.B9]*[.C9]" \
    "TOTAL|Total due|||=SUM([.D5:.D9])"
"$here/make-fods.sh" "$out/Train Timetable.fods" "Riverside Line - Weekday Timetable" "Valid from 1 March 2026" \
    "Station|Train 101|Train 103|Train 105|Train 107" \
    "Northgate|06:05|07:35|09:05|12:35" \
    "Mill Street|06:11|07:41|09:11|12:41" \
    "Riverside|06:19|07:49|09:19|12:49" \
    "Old Harbour|06:28|07:58|09:28|12:58" \
    "Southend Central|06:40|08:10|09:40|13:10"
