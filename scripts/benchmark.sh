#!/usr/bin/env bash
# Benchmark of a large month: times `quillon-cli --json` for April against a set-based baseline (one
# SQL query per upload file through psql, plus `xmllint --noout --schema` over the four written
# files), and prints both times, their ratio, the run's peak memory and the time per bill at the
# full size and at a tenth of it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/server.sh"

quillon_install_packages
build=$root/build-bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target quillon-cli >/dev/null

trap quillon_stop_server EXIT
quillon_start_server
quillon_write_password_setting
work=$QUILLON_RUN_DIR/bench
mkdir -p "$work/XSD" "$work/baseline"
chmod 777 "$work/baseline"
cp "$root"/tests/fixtures/XSD/*.xsd "$work/XSD/"

now() { date +%s.%N; }

# size name, purchases, debit notes, bills, returns
measure() {
    local name=$1 purchases=$2 notes=$3 bills=$4 returns=$5
    quillon_make_data_file "$name" -v months=1 -v purchases="$purchases" -v debit_notes="$notes" \
        -v bills="$bills" -v returns="$returns" "$root/scripts/sample_shop.sql"
    quillon_psql -d "$name" -c 'VACUUM ANALYZE' >/dev/null

    local start end status=0
    start=$(now)
    /usr/bin/time -f '%M' -o "$work/memory" "$build/quillon-cli" --folder "$work" --json "$name" APR \
        >"$work/run.json" || status=$?
    end=$(now)
    [ "$status" -le 1 ] || { echo "quillon-cli failed with status $status" >&2; exit 1; }
    local run memory
    run=$(echo "$end - $start" | bc -l)
    memory=$(tail -n 1 "$work/memory")

    start=$(now)
    quillon_psql -d "$name" -v out="$work/baseline" <"$root/scripts/benchmark_baseline.sql"
    local kind
    for kind in pur:Refile_pur04 dn:Refile_pur_rtn04 sal:Refile_sal04 cn:Refile_sal_returns04; do
        xmllint --noout --schema "$work/XSD/eval_${kind%%:*}.xsd" "$work/04/${kind#*:}.xml" \
            >/dev/null 2>&1 || true
    done
    end=$(now)
    local baseline
    baseline=$(echo "$end - $start" | bc -l)

    local total=$((purchases + notes + bills + returns))
    printf '%-6s %6d vouchers and bills: quillon-cli %7.2f s, baseline %7.2f s, ratio %5.2f, peak memory %6.1f MiB, %6.1f us a bill\n' \
        "$name" "$total" "$run" "$baseline" "$(echo "$run / $baseline" | bc -l)" \
        "$(echo "$memory / 1024" | bc -l)" "$(echo "$run * 1000000 / $total" | bc -l)"
}

measure tenth 500 50 3000 50
measure full 5000 500 30000 500
