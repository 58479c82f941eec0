#!/bin/sh
# Writes the four printed forms of a fixture return as PDF files, as the
# preview's print dialog writes them, and PNG pages (one PNG per page,
# 100 dpi) into the folder given:
#
#   bench/render-sample-pages.sh <build folder> <output folder> [--rows=N]
#
# The build folder is one configured with -DZEMBRA_BUILD_TESTS=ON
# -DZEMBRA_BUILD_BENCH=ON; the tool RenderSamplePages is built there first.
# PNG pages need pdftoppm (Debian package poppler-utils).
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 <build folder> <output folder> [--rows=N]" >&2
    exit 2
fi
build=$1
out=$2
shift 2
ninja -C "$build" RenderSamplePages
tool=$(find "$build" -name RenderSamplePages -type f -perm -u+x | head -n 1)
mkdir -p "$out"
"$tool" "$out" "$@"
if ! command -v pdftoppm >/dev/null 2>&1; then
    echo "pdftoppm not found (apt-get install poppler-utils): PDF files only" >&2
    exit 0
fi
for pdf in "$out"/*.pdf; do
    pdftoppm -r 100 -png "$pdf" "${pdf%.pdf}"
done
ls "$out"
