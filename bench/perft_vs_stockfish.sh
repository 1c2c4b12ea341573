#!/usr/bin/env bash
# Perft speed of perft_bench beside Debian's stockfish ("go perft", which
# counts the last ply's legal list) on the same positions in the same run.
# Prints each program's nodes per second and how many times faster
# stockfish is than each of our two counts (bulk: the last ply's legal list
# counted; made: every leaf made). PERFT_REPEATS sets the runs per figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${PERFT_BENCH:-$root/build/release/perft_bench}

if [ ! -x "$bench" ]; then
  "$root/tools/install-deps.sh"
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" --target perft_bench -j"$(nproc)" >/dev/null
fi

stockfish=$(command -v stockfish || true)
[ -z "$stockfish" ] && [ -x /usr/games/stockfish ] && stockfish=/usr/games/stockfish
if [ -z "$stockfish" ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq stockfish
  stockfish=/usr/games/stockfish
fi

# Nodes and microseconds of stockfish's "go perft DEPTH" on FEN, start-up excluded.
stockfish_seconds() {
  local fen=$1 depth=$2 line t0 t1
  coproc SF { "$stockfish"; }
  printf 'uci\nposition fen %s\nisready\n' "$fen" >&"${SF[1]}"
  while read -r line <&"${SF[0]}"; do [ "$line" = readyok ] && break; done
  t0=$(date +%s%N)
  printf 'go perft %s\n' "$depth" >&"${SF[1]}"
  while read -r line <&"${SF[0]}"; do
    case $line in "Nodes searched: "*) break ;; esac
  done
  t1=$(date +%s%N)
  printf 'quit\n' >&"${SF[1]}"
  wait "$SF_PID" 2>/dev/null || true
  echo "${line#Nodes searched: } $(( (t1 - t0) / 1000 ))"
}

# Nodes and nodes/s of one of our counts, from its line "nps NAME MODE NODES SECONDS NPS".
our_nps() {
  "$bench" "$1" "$2" "$3" | awk '$1 == "nps" {print $4, $6}'
}

# The machine may be shared: each figure is the best of several runs, and
# the runs of the two programs take turns.
repeats=${PERFT_REPEATS:-3}
printf '%-9s %14s %14s %14s %10s %10s\n' position "stockfish n/s" "bulk n/s" "made n/s" "sf/bulk" "sf/made"
while IFS='|' read -r name fen depth; do
  best_sf=0 best_bulk=0 best_made=0
  for ((i = 0; i < repeats; i++)); do
    read -r nodes micros < <(stockfish_seconds "$fen" "$depth")
    read -r bulk_nodes bulk < <(our_nps bulk "$depth" "$fen")
    read -r made_nodes made < <(our_nps made "$depth" "$fen")
    [ "$bulk_nodes" = "$nodes" ] && [ "$made_nodes" = "$nodes" ] ||
      echo "node counts differ for $name: stockfish $nodes, ours $bulk_nodes and $made_nodes"
    sf=$(awk -v n="$nodes" -v us="$micros" 'BEGIN {printf "%.0f", n / (us / 1e6)}')
    best_sf=$(awk -v a="$best_sf" -v b="$sf" 'BEGIN {print (b > a ? b : a)}')
    best_bulk=$(awk -v a="$best_bulk" -v b="$bulk" 'BEGIN {print (b > a ? b : a)}')
    best_made=$(awk -v a="$best_made" -v b="$made" 'BEGIN {print (b > a ? b : a)}')
  done
  awk -v name="$name" -v sf="$best_sf" -v bulk="$best_bulk" -v made="$best_made" 'BEGIN {
    printf "%-9s %14.0f %14.0f %14.0f %10.2f %10.2f\n", name, sf, bulk, made, sf / bulk, sf / made
  }'
done <<'POSITIONS'
start|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|6
kiwipete|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|5
POSITIONS
