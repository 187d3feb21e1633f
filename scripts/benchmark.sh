#!/usr/bin/env bash
# Benchmark of a large month: times `quillon-cli --json` for April against a set-based baseline (one
# SQL query per upload file through psql, reading only the month's vouchers, plus
# `xmllint --noout --schema` over the four written files). Each size's month lies in a data file
# that holds a whole financial year of months as large, so that the month filters and the indexes
# matter. For a tenth, the full size and twice the full size it prints quillon-cli's time, the
# baseline's (its SQL and its xmllint apart), their ratio, quillon-cli's peak memory and the time
# per voucher and bill.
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
seconds() { echo "$2 - $1" | bc -l; }

# size name, then per month: purchases, debit notes, bills, returns
measure() {
    local name=$1 purchases=$2 notes=$3 bills=$4 returns=$5
    quillon_make_data_file "$name" -v months=12 -v purchases="$purchases" -v debit_notes="$notes" \
        -v bills="$bills" -v returns="$returns" "$root/scripts/sample_shop.sql"
    quillon_psql -d "$name" -c 'VACUUM ANALYZE' >/dev/null

    local start end status=0
    start=$(now)
    /usr/bin/time -f '%M' -o "$work/memory" "$build/quillon-cli" --folder "$work" --json "$name" APR \
        >"$work/run.json" || status=$?
    end=$(now)
    [ "$status" -le 1 ] || { echo "quillon-cli failed with status $status" >&2; exit 1; }
    local run memory
    run=$(seconds "$start" "$end")
    memory=$(tail -n 1 "$work/memory")

    start=$(now)
    quillon_psql -d "$name" -v out="$work/baseline" <"$root/scripts/benchmark_baseline.sql"
    local middle kind
    middle=$(now)
    for kind in pur:Refile_pur04 dn:Refile_pur_rtn04 sal:Refile_sal04 cn:Refile_sal_returns04; do
        xmllint --noout --schema "$work/XSD/eval_${kind%%:*}.xsd" "$work/04/${kind#*:}.xml" \
            >/dev/null 2>&1 || true
    done
    end=$(now)
    local sql xmllint baseline
    sql=$(seconds "$start" "$middle")
    xmllint=$(seconds "$middle" "$end")
    baseline=$(seconds "$start" "$end")

    local vouchers=$((purchases + notes + returns))
    printf '%-6s %6d vouchers, %6d bills: quillon-cli %6.2f s, baseline %6.2f s (SQL %5.2f s, xmllint %5.2f s), ratio %5.2f, peak memory %6.1f MiB, %6.1f us a voucher or bill\n' \
        "$name" "$vouchers" "$bills" "$run" "$baseline" "$sql" "$xmllint" "$(echo "$run / $baseline" | bc -l)" \
        "$(echo "$memory / 1024" | bc -l)" "$(echo "$run * 1000000 / ($vouchers + $bills)" | bc -l)"
    quillon_psql -d postgres -v name="$name" <<<'DROP DATABASE :"name";' 
}

measure tenth 500 50 3000 50
measure full 5000 500 30000 500
measure twice 10000 1000 60000 1000
