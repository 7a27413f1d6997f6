# Sourced by the benchmarks that time whole commands: Debian's hyperfine, installed here
# when it is missing (README's two commands do not install it), and a comparison of two
# commands run in turn.
ensure_hyperfine() {
    command -v hyperfine >/dev/null && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y -qq --no-install-recommends hyperfine >/dev/null 2>&1 ||
        { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends hyperfine >/dev/null; }
}

# compare_commands RUNS BASELINE_COMMAND -- COMMAND ARGS...: hyperfine's figures for both,
# in turn, and how many times slower the command is than the baseline.
compare_commands() {
    local runs="$1" baseline="$2"
    shift 3
    ensure_hyperfine
    hyperfine -N --warmup 2 --runs "$runs" --style basic --output null \
        "$(printf '%q ' "$@")" "$baseline"
}
