#!/usr/bin/env bash
# Installs what is missing and checks the layout (.clang-format), then builds and runs every test in
# the release and the sanitizer build, and the service tests under ThreadSanitizer; then the
# complexity bound, fuzzing, kill trials and the soak.
#
# Jobs follow the cores and the memory (scripts/jobs.sh; JOBS=N chooses). On a machine of 8 jobs or
# more the four trees go side by side: each chain below builds its tree and then runs what needs
# it, so the release tests run while the sanitizer tree still builds. On a smaller machine the
# chains run one after the other. Each stage's output is in build/test-logs/STAGE.log; the table
# of stage times is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/jobs.sh
start=$SECONDS
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
wide=0
[ "$JOBS" -ge 8 ] && wide=1
# Every fuzz target for 20 s on its seed corpus (clang and libFuzzer).
fuzz_targets=(store_file content_json script script_parse cannon_stands service_world service_value remote_values
              http_response replay_file)

# stage NAME CMD...: runs CMD and records its wall time. Side by side the output goes to the log
# only (its tail is shown if it fails); one after the other it also goes to the terminal.
stage() {
    local name=$1 t=$SECONDS rc=0
    shift
    echo "== $name: started ($(date +%T))"
    if [ "$wide" = 1 ]; then
        "$@" >"$logs/$name.log" 2>&1 || rc=$?
    else
        "$@" > >(tee "$logs/$name.log") 2>&1 || rc=$?
    fi
    local dt=$((SECONDS - t))
    printf '%-18s %5d s  %s\n' "$name" "$dt" "$([ "$rc" -eq 0 ] && echo ok || echo FAILED)" >>"$logs/times"
    if [ "$rc" -ne 0 ]; then
        echo "== $name: FAILED after $dt s (exit $rc), log in $logs/$name.log"
        [ "$wide" = 1 ] && tail -n 200 "$logs/$name.log"
        return "$rc"
    fi
    echo "== $name: ok in $dt s"
}

# Side by side each build gets its share of the jobs; the tests of a tree take them all.
build_jobs() { if [ "$wide" = 1 ]; then echo $(((JOBS * $1 + 99) / 100)); else echo "$JOBS"; fi; }
build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$2"; }

run_fuzz() {
    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$1" || return
    local par=1 pids=() rc=0 t
    [ "$wide" = 1 ] && par=$JOBS
    for t in "${fuzz_targets[@]}"; do
        PREBUILT=1 scripts/fuzz.sh "$t" 20 &
        pids+=($!)
        if [ "${#pids[@]}" -ge "$par" ]; then wait "${pids[0]}" || rc=1; pids=("${pids[@]:1}"); fi
    done
    for t in "${pids[@]}"; do wait "$t" || rc=1; done
    return "$rc"
}

chain_release() {
    stage build-release build release "$(build_jobs 30)" &&
        stage test-release ctest --preset release -j "$JOBS" &&
        stage tidy scripts/tidy.sh &&
        stage crash-trials env PREBUILT=1 scripts/crash-trials.sh 30
}
chain_sanitizer() {
    stage build-sanitizer build sanitizer "$(build_jobs 60)" &&
        stage test-sanitizer ctest --preset sanitizer -j "$JOBS" &&
        # Twenty random walks through the game on the sanitizer build (a few seconds over the cores).
        stage soak env PREBUILT=1 scripts/soak.sh 20
}
chain_tsan() {
    stage build-tsan build tsan "$(build_jobs 20)" &&
        stage test-tsan ctest --preset tsan -j "$JOBS"
}
chain_fuzz() { stage fuzz run_fuzz "$(build_jobs 20)"; }

stage format scripts/format.sh --check
failed=0
if [ "$wide" = 1 ]; then
    echo "== $JOBS jobs: the release, sanitizer, thread-sanitizer and fuzz trees side by side"
    pids=()
    for c in chain_release chain_sanitizer chain_tsan chain_fuzz; do
        "$c" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
    echo "== $JOBS jobs: one tree after the other"
    for c in chain_release chain_sanitizer chain_tsan chain_fuzz; do
        "$c" || { failed=1; break; }
    done
fi
echo "== stage times ($JOBS jobs, $(nproc) cores):"
cat "$logs/times"
echo "== all in $((SECONDS - start)) s: $([ "$failed" = 0 ] && echo ok || echo FAILED)"
exit "$failed"
