#!/bin/sh
# Runs the MCP client test against the server given as $1. Fails, never skips, when node or
# the client packages are missing: scripts/install-deps installs both.
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null 2>&1; then
  echo "mcp-client: node is missing; run scripts/install-deps" >&2
  exit 1
fi
if [ ! -d "$here/node_modules/@modelcontextprotocol/sdk" ]; then
  echo "mcp-client: the client packages are missing; run scripts/install-deps (npm ci --prefix tests/mcp-client)" >&2
  exit 1
fi
exec node "$here/client-test.mjs" "$1"
