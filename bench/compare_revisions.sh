#!/usr/bin/env bash
# Speed of today's tree beside an earlier revision, measured in one run.
# Builds REVISION (a git archive of it) and the working tree, both Release,
# then runs search_bench (and the same benchmark of the Chess960 and 0.4.3
# searches, search_bench-frc and search_bench-043), perft_bench and
# eval_bench of the two in turns for several rounds, the earlier build first
# in odd rounds and second in even ones, so that a change in the machine's
# load falls on both alike. Prints every figure of every round with its
# ratio (today / earlier); the medians of the figures, their ratios and the
# median of the rounds' own ratios (figures per wall-clock second as the
# benchmarks print them, and per CPU second of the process); and whether the
# two builds of each search give every position the same move, score and
# node count (and the two evaluations the same checksum, and the two perfts
# the same counts). An earlier revision without the benchmarks of the other
# two searches gets them built from its own search_bench.cpp.
#
#   bench/compare_revisions.sh REVISION [ROUNDS]     (3 rounds by default)
#
# COMPARE_PLIES sets search_bench's depth (9), COMPARE_EVAL_ROUNDS
# eval_bench's rounds (its own default), BUILD_JOBS the parallel build jobs.
# The builds live under build/compare/ and are reused by later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 REVISION [ROUNDS]" >&2
  exit 2
fi
revision=$(git -C "$root" rev-parse --verify "$1^{commit}")
rounds=${2:-3}
plies=${COMPARE_PLIES:-9}
eval_rounds=${COMPARE_EVAL_ROUNDS:-}
jobs=${BUILD_JOBS:-$(nproc)}
work=$root/build/compare
searches=(search_bench search_bench-frc search_bench-043)
benches=("${searches[@]}" perft_bench eval_bench)

build() {
  local source=$1 dir=$2
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVELTRUN_TESTS=OFF >/dev/null
  cmake --build "$dir" --target "${benches[@]}" -j"$jobs" >/dev/null
}

# The search benchmark of the Chess960 and the 0.4.3 program, for a tree
# that has the programs' engine libraries but not these targets.
add_search_benches() {
  cat >>"$1/CMakeLists.txt" <<'CMAKE'
foreach(program veltrun-frc veltrun-043)
  string(REPLACE "veltrun" "search_bench" bench_name ${program})
  if(NOT TARGET ${bench_name})
    add_executable(${bench_name} bench/search_bench.cpp)
    target_link_libraries(${bench_name} PRIVATE ${program}-engine)
  endif()
endforeach()
add_dependencies(search_bench-043 data-bin)
CMAKE
}

"$root/tools/install-deps.sh" >/dev/null
earlier_source=$work/${revision:0:12}-source
if [ ! -d "$earlier_source" ]; then
  mkdir -p "$earlier_source.partial"
  git -C "$root" archive "$revision" | tar -x -C "$earlier_source.partial"
  grep -q 'search_bench-043' "$earlier_source.partial/CMakeLists.txt" || add_search_benches "$earlier_source.partial"
  mv "$earlier_source.partial" "$earlier_source"
fi
echo "building ${revision:0:12} and today's tree..."
build "$earlier_source" "$work/${revision:0:12}-build"
build "$root" "$work/today-build"
declare -A dir=([earlier]=$work/${revision:0:12}-build [today]=$work/today-build)

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# CPU seconds (user and system) of a command, its output going to $1.
cpu_seconds() {
  local out=$1 TIMEFORMAT='%U %S'
  shift
  { time "$@" >"$out" 2>/dev/null; } 2>&1 | awk '{print $1 + $2}'
}

# One run of one benchmark; its figures go to standard output as
# "name|value" lines, and what must match between the builds to a file
# ending in ".same". Besides the benchmark's own figures (wall clock), each
# count is divided by the process's CPU time, which a loaded machine
# disturbs less.
run() {
  local side=$1 bench=$2 round=$3 out=$results/$side.$bench.$round cpu name fen depth mode
  case $bench in
    search_bench*)
      # From the build directory, where the 0.4.3 search finds data.bin.
      cpu=$(cd "${dir[$side]}" && cpu_seconds "$out" "./$bench" "$plies")
      awk -v b="$bench" -v p="$plies" -v cpu="$cpu" '/^total:/ {
          print b " " p " nodes/s|" $(NF-4)
          print b " " p " nodes/CPU s|" $2 / cpu
        }' "$out"
      grep -Ev '^(total|signature):' "$out" | sed -E 's/ +[0-9.]+ s$//' >"$out.same"
      ;;
    perft_bench)
      : >"$out.same"
      while IFS='|' read -r name depth fen; do
        for mode in made bulk; do
          cpu=$(cpu_seconds "$out" "${dir[$side]}/perft_bench" "$mode" "$depth" "$fen")
          awk -v name="$name" -v cpu="$cpu" '$1 == "nps" {
              print "perft " name " " $3 " nodes/s|" $6
              print "perft " name " " $3 " nodes/CPU s|" $4 / cpu
            }' "$out"
          awk -v name="$name" '$1 == "nps" {print name, $3, $4}' "$out" >>"$out.same"
        done
      done <<'POSITIONS'
start|6|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq
kiwipete|5|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq
POSITIONS
      ;;
    eval_bench)
      # shellcheck disable=SC2086
      cpu=$(cpu_seconds "$out" "${dir[$side]}/eval_bench" $eval_rounds)
      sed -nE 's/^(warm pawn hash|cold pawn hash|along a game):.* ([0-9]+) per second.*/eval \1 evals\/s|\2/p' "$out"
      awk -v cpu="$cpu" '/ evaluations in / {n += $4} END {print "eval all evals/CPU s|" n / cpu}' "$out"
      grep '^positions' "$out" >"$out.same"
      ;;
  esac
}

for ((round = 1; round <= rounds; round++)); do
  order=(earlier today)
  ((round % 2 == 0)) && order=(today earlier)
  for bench in "${benches[@]}"; do
    for side in "${order[@]}"; do
      run "$side" "$bench" "$round" | sed "s/^/$side|$round|/" >>"$results/figures"
    done
  done
  # The figures of this round, in the order they were measured.
  echo
  echo "round $round of $rounds (first: ${order[0]}; load average $(cut -d' ' -f1-3 /proc/loadavg))"
  awk -F'|' -v r="$round" '$2 == r {
      if (!($3 in seen)) { seen[$3] = 1; order[++n] = $3 }
      value[$3, $1] = $4
    }
    END {
      printf "  %-34s %14s %14s %8s\n", "figure", "earlier", "today", "ratio"
      for (i = 1; i <= n; i++) {
        f = order[i]; a = value[f, "earlier"]; b = value[f, "today"]
        printf "  %-34s %14.0f %14.0f %8.3f\n", f, a, b, b / a
      }
    }' "$results/figures"
done

echo
# "paired" is the median of the rounds' own ratios: the two figures of a
# round are measured one right after the other, so a slow stretch of the
# machine falls on both and cancels out of their ratio, as it does not out
# of the medians of the figures.
echo "medians of $rounds rounds (${revision:0:12} earlier, the working tree today; paired: of the rounds' ratios)"
awk -F'|' '
  function median(list,    n, i, j, t, v) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  {
    if (!($3 in seen)) { seen[$3] = 1; order[++n] = $3 }
    values[$3, $1] = values[$3, $1] " " $4
    value[$3, $2, $1] = $4
    if ($2 > last_round) last_round = $2
  }
  END {
    printf "  %-34s %14s %14s %8s %8s\n", "figure", "earlier", "today", "ratio", "paired"
    for (i = 1; i <= n; i++) {
      f = order[i]; a = median(values[f, "earlier"]); b = median(values[f, "today"])
      ratios = ""
      for (r = 1; r <= last_round; r++) ratios = ratios " " value[f, r, "today"] / value[f, r, "earlier"]
      printf "  %-34s %14.0f %14.0f %8.3f %8.3f\n", f, a, b, b / a, median(ratios)
    }
  }' "$results/figures"

echo
status=0
same() {
  local what=$1 bench=$2 round
  for ((round = 1; round <= rounds; round++)); do
    if ! cmp -s "$results/earlier.$bench.$round.same" "$results/today.$bench.$round.same"; then
      echo "$what: DIFFERENT in round $round"
      diff "$results/earlier.$bench.$round.same" "$results/today.$bench.$round.same" | sed 's/^/  /' || true
      status=1
      return
    fi
  done
  echo "$what: identical"
}
for bench in "${searches[@]}"; do
  same "$bench $plies per-position moves, scores and node counts" "$bench"
done
same "perft node counts" perft_bench
same "eval_bench checksum" eval_bench
exit "$status"
