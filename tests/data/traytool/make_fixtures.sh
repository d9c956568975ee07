#!/usr/bin/env bash
# Makes the RTF fixtures of the tray tool's notepad with LibreOffice (headless Writer):
# a flat ODF text with red, bold, 16-point, centred Cyrillic text and a second, plain left-aligned
# paragraph is converted to RTF by LibreOffice's own RTF export.
# Needs the Debian package libreoffice-writer-nogui (not installed by the project: the tests
# only read the committed result).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/libreoffice_attributes.fodt" <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center"/>
  </style:style>
  <style:style style:name="T1" style:family="text">
   <style:text-properties fo:color="#ff0000" fo:font-weight="bold" fo:font-size="16pt"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1"><text:span text:style-name="T1">Красный заголовок</text:span></text:p>
   <text:p>Обычный текст</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
HOME="$work" soffice --headless --norestore --convert-to rtf --outdir "$work" \
  "$work/libreoffice_attributes.fodt" >/dev/null
cp "$work/libreoffice_attributes.rtf" .
