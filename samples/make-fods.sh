#!/usr/bin/env bash
# Writes one flat-ODS spreadsheet: make-fods.sh OUT TITLE SUBTITLE COLUMNS ROWS... where each row
# is a "|"-separated line; a cell starting with "=" is a formula, a number stays a number.
set -euo pipefail
out=$1 title=$2 subtitle=$3 columns=$4
shift 4
esc() { local s=$1; s=${s//&/&amp;}; s=${s//</&lt;}; s=${s//>/&gt;}; s=${s//\"/&quot;}; printf '%s' "$s"; }
cell() {
    local value=$1 style=$2
    if [[ $value == =* ]]; then
        printf '<table:table-cell table:style-name="%s" table:formula="of:%s" office:value-type="float"/>' "$style" "$(esc "$value")"
    elif [[ $value =~ ^-?[0-9]+(\.[0-9]+)?$ ]]; then
        printf '<table:table-cell table:style-name="%s" office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' "$style" "$value" "$value"
    else
        printf '<table:table-cell table:style-name="%s" office:value-type="string"><text:p>%s</text:p></table:table-cell>' "$style" "$(esc "$value")"
    fi
}
{
cat <<HEAD
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:style style:name="wide" style:family="table-column"><style:table-column-properties style:column-width="4.2cm"/></style:style>
<style:style style:name="narrow" style:family="table-column"><style:table-column-properties style:column-width="2.3cm"/></style:style>
<style:style style:name="title" style:family="table-cell"><style:text-properties fo:font-size="18pt" fo:font-weight="bold" fo:color="#1f4e79"/></style:style>
<style:style style:name="subtitle" style:family="table-cell"><style:text-properties fo:font-size="10pt" fo:font-style="italic" fo:color="#555555"/></style:style>
<style:style style:name="head" style:family="table-cell"><style:table-cell-properties fo:background-color="#2e8b57" fo:border="0.5pt solid #1f5f3b"/><style:text-properties fo:font-weight="bold" fo:color="#ffffff"/></style:style>
<style:style style:name="body" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #b4c1cc"/></style:style>
<style:style style:name="total" style:family="table-cell"><style:table-cell-properties fo:background-color="#e3eaf0" fo:border="0.5pt solid #7d8c99"/><style:text-properties fo:font-weight="bold"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Sheet1">
<table:table-column table:style-name="wide"/><table:table-column table:style-name="narrow" table:number-columns-repeated="$(( $(awk -F'|' '{print NF}' <<< "$columns") - 1 ))"/>
HEAD
printf '<table:table-row>%s</table:table-row>\n' "$(cell "$title" title)"
printf '<table:table-row>%s</table:table-row>\n<table:table-row/>\n' "$(cell "$subtitle" subtitle)"
row=""; IFS='|' read -ra parts <<< "$columns"; for c in "${parts[@]}"; do row+=$(cell "$c" head); done
printf '<table:table-row>%s</table:table-row>\n' "$row"
for line in "$@"; do
    style=body; [[ $line == TOTAL\|* ]] && { style=total; line=${line#TOTAL|}; }
    row=""; IFS='|' read -ra parts <<< "$line"; for c in "${parts[@]}"; do row+=$(cell "$c" $style); done
    printf '<table:table-row>%s</table:table-row>\n' "$row"
done
echo '</table:table></office:spreadsheet></office:body></office:document>'
} > "$out"
