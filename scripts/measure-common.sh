# Shared helpers of the measure-*.sh scripts (sourced, not run).
# SKYRAMP: the game binary (default build/skyramp); every run gets its own profile and cache.
SKYRAMP=${SKYRAMP:-build/skyramp}
XVFB=(xvfb-run -a -s '-screen 0 1280x720x24')

# A fresh home for one run: profile, settings and shader cache start empty unless KEEP_CACHE is set.
measure_home() {
    local dir
    dir=$(mktemp -d /tmp/skyramp-measure.XXXXXX)
    mkdir -p "$dir/data" "$dir/config" "$dir/cache"
    echo "$dir"
}

# utime + stime of a process in seconds.
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}

# Resident set and its peak, MB.
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
hwm_mb() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
