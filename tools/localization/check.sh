#!/usr/bin/env bash
# CI check: fails when the translation asset is not what the workbook converts to.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Debian's interpreter carries python3-openpyxl; a python3 earlier on PATH may not.
python="${PYTHON:-$(command -v /usr/bin/python3 || command -v python3)}"
exec "$python" "$here/convert_language.py" --check "$@"
