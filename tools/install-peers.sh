#!/usr/bin/env bash
# Installs what the match tool and its self-test need on a Debian machine:
# Node.js with npm, the peer engines, polyglot, and chessops from
# tools/package-lock.json.
# Safe to run again; apt-get is only bothered when something is missing.
set -euo pipefail

tools_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
engines=(fairymax phalanx stockfish toga2 glaurung)
# The adapter that lets the xboard GUI play the engine over UCI.
adapters=(polyglot)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
# Commands, not packages, for Node: a NodeSource nodejs carries its own npm and
# conflicts with Debian's npm package.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
for pkg in "${engines[@]}" "${adapters[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done

if ((${#missing[@]})); then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  echo "install-peers: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

(cd "$tools_dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
echo "install-peers: ready (engines in /usr/games: ${engines[*]})"
