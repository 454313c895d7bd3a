#!/usr/bin/env bash
# Makes COPY a private copy of the template Wine prefix (made first if it is
# not there yet), for one test process:
#   tools/wine/copy-prefix.sh TEMPLATE_PREFIX COPY
# Hard links are cheap, but the wineserver rewrites the registry files in
# place: those must be real copies, or the template changes with the run.
set -euo pipefail

template=${1:?usage: copy-prefix.sh TEMPLATE_PREFIX COPY}
copy=${2:?usage: copy-prefix.sh TEMPLATE_PREFIX COPY}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

"$here/make-prefix.sh" "$template"
mkdir -p "$(dirname "$copy")"
rm -rf "$copy"
cp -al "$template" "$copy"
for reg in "$copy"/*.reg; do
  cp --remove-destination "$template/${reg##*/}" "$reg"
done
