#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the fuzz targets for longer than CI does, one after the other, and prints each one's
# executions and whether it found anything.
#
#   fuzz/run.sh                      every target for 10 minutes
#   fuzz/run.sh --runs 10000000      every target for ten million executions
#   fuzz/run.sh --seconds 60 fieldeditor resulttext
#
# Builds the fuzz preset first (clang, libFuzzer, ASan + UBSan). New inputs that reach new code
# go to build-fuzz/fuzz/corpus/<target>/, findings to build-fuzz/fuzz/findings/<target>/ (copy
# a finding into fuzz/corpus/<target>/ once it is mended, so every build replays it).
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=600)
targets=()
while (($#)); do
    case $1 in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    -h | --help) sed -n '2,12p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
    esac
done
((${#targets[@]})) || targets=(fieldvalue resulttext fieldeditor commandline fieldgeometry accessibility)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null

status=0
for name in "${targets[@]}"; do
    work=build-fuzz/fuzz/corpus/$name
    findings=build-fuzz/fuzz/findings/$name
    log=build-fuzz/fuzz/$name.log
    mkdir -p "$work" "$findings"
    start=$(date +%s)
    before=$(ls "$findings" | wc -l)
    dictionary=()
    [[ -f fuzz/$name.dict ]] && dictionary=(-dict="fuzz/$name.dict")
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=sanitizers/lsan.supp:print_suppressions=0 \
        "build-fuzz/fuzz/${name}_fuzz" "${limit[@]}" "${dictionary[@]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" \
        >"$log" 2>&1; then
        result=clean
    elif (($(ls "$findings" | wc -l) > before)); then
        result="FOUND SOMETHING (see $log and $findings/)"
        status=1
    else
        result="stopped early, nothing found (see $log)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$name: ${runs:-?} executions in $(($(date +%s) - start)) s, corpus $(ls "$work" | wc -l) inputs: $result"
done
exit $status
