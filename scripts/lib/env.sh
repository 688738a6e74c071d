# Shared environment of the scripts: the project-local toolchain comes first on PATH.
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
TOOLS="$ROOT/.tools"
export PATH="$TOOLS/node/bin:$PATH"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
export TESSARUNE_DEV_HOST="${TESSARUNE_DEV_HOST:-localhost}"
# The development file store's host: another name than the development host (the certificate names both).
export TESSARUNE_DEV_STORE_HOST="${TESSARUNE_DEV_STORE_HOST:-127.0.0.1}"
export TESSARUNE_CERT_DIR="$TOOLS/devcert"
