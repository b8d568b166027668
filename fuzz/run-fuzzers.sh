#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, one after the
# other, from seeds our own writers make and the test suite's ADL fixtures.
# The corpus grows in BUILD/corpus/TARGET between runs; findings land in
# BUILD/findings/. Prints each run's last figures; fails on any finding.
# Usage: fuzz/run-fuzzers.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(adl_reader_fuzz omf_listing_fuzz omf_import_fuzz audio_facts_fuzz bento_container_fuzz)

seeds=$build/seeds
rm -rf "$seeds"
"$build/fuzz/make_seeds" "$seeds" || exit 1
cp "$here"/../tests/adl/data/*.adl "$seeds/adl/"

mkdir -p "$build/findings" "$build/logs"
# Each input passes through a file: memory-backed /dev/shm keeps that cheap.
if [ -z "${TMPDIR:-}" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPDIR=/dev/shm; else TMPDIR=/tmp; fi
fi
export TMPDIR
failed=0
for target in "${targets[@]}"; do
  case $target in
    adl_reader_fuzz) kind=adl max_len=16384 ;;
    audio_facts_fuzz) kind=audio max_len=4096 ;;
    *) kind=omf max_len=65536 ;;
  esac
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  cp -n "$seeds/$kind"/* "$corpus/"
  log=$build/logs/$target.log
  echo "== $target: ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/tovak.dict" -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1
  status=$?
  grep -E '^#[0-9]+.*cov:' "$log" | tail -1
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$log"
  if [ $status -ne 0 ]; then
    echo "$target FAILED (status $status); see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
    failed=1
  fi
done
exit $failed
