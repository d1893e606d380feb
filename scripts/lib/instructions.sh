# Instructions counted by callgrind (valgrind), which the machine's load does not move, so that
# what a change gains can be told on a busy machine too. Usage: source it.

# The instructions `program` runs from its start to its end (for the start-up programs, their
# first paint).
instructions_of() {
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
    sed -n 's/^summary: //p' "$out"
    rm -f "$out"
}

# The instructions of one call of `function` (a part of its name), on average over every call
# while `program` runs: what the call and everything it calls run.
instructions_per_call() {
    local function=$1 out
    shift
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --compress-strings=no \
        --compress-pos=no "$@" >/dev/null 2>&1
    awk -v wanted="$function" '
        /^cfn=/ { called = index($0, wanted) > 0; next }
        called && /^calls=/ { split($0, c, "[= ]"); calls += c[2]; getline; ir += $2; called = 0 }
        END { if (calls > 0) printf "%.0f\n", ir / calls }' "$out"
    rm -f "$out"
}
