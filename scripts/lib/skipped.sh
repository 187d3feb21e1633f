# Lists the tests of the last CTest run in a build folder that were skipped, each with its reason
# as the test gave it: CTest's own summary names them without it (and counts them as passed).

quillon_skipped_summary() { # build folder
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    awk '
        / Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); next_is = 0 }
        next_is { reasons[name] = $0; next_is = 0 }
        /^Skipped: / { line = $0; sub(/^Skipped: /, "", line); reasons[name] = line }
        /: Skipped$/ { next_is = 1 }
        END {
            n = 0
            for (test in reasons) n++
            if (n == 0) exit
            print (n == 1 ? "1 test was skipped:" : n " tests were skipped:") > "/dev/stderr"
            for (test in reasons) print "  " test ": " reasons[test] | "sort >&2"
        }' "$log"
}
