#!/usr/bin/env bash
# Start-up and idle benchmark of Kelvarin against xcalc, on a private Xvfb screen.
#
# For each program, in alternating order, every run measures:
#   map ms      from exec until the window is viewable (xdotool search --onlyvisible);
#   paint ms    from exec until the window first shows the picture it then keeps: the window is
#               grabbed with xwd every few ms; the time is that of the first grab of the first
#               picture that is not uniform (not just background) and stays unchanged for
#               --stable-ms. Partly drawn pictures therefore do not count as painted;
#   peak RSS    VmHWM from /proc/PID/status once painted;
#   idle RSS    VmRSS after 2 s idle;
#   idle CPU    utime+stime (/proc/PID/stat) and wake-ups (voluntary context switches from
#               /proc/PID/status for the main thread, and summed over /proc/PID/task/*/status
#               for all threads) during --idle seconds, twice: (a) the window focused, so its
#               first field has the focus and the caret blinks; (b) after Tab Tab Tab, which
#               takes the focus from Spin1 to the button, so no field is focused.
# xcalc gets exactly the same treatment (it has no fields: its two states should be alike).
#
# Needs (Debian packages): xvfb, xdotool, x11-apps (xcalc, xwd), imagemagick (identify), dbus.
# Not part of ctest: run it by hand, see bench/README.md.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program="$here/../build/kelvarin"
title_re='^Kelvarin$'
runs=10
warmup=1
idle=5
stable_ms=250
poll_ms=5
csv=""

usage()
{
    cat <<EOF
Usage: $0 [options]
  --program PATH     program to measure (default: build/kelvarin of this tree)
  --title REGEX      its window title (default: $title_re)
  --runs N           measured runs of each program (default: $runs, at least 1)
  --warmup N         unmeasured runs of each program first (default: $warmup)
  --idle SECONDS     length of each idle window (default: $idle)
  --stable-ms MS     how long a picture must stay unchanged to count as painted (default: $stable_ms)
  --poll-ms MS       pause between two grabs or searches (default: $poll_ms)
  --csv FILE         also write every run's figures to FILE
EOF
}

while (($#)); do
    case $1 in
    --program) program=$2; shift 2 ;;
    --title) title_re=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --stable-ms) stable_ms=$2; shift 2 ;;
    --poll-ms) poll_ms=$2; shift 2 ;;
    --csv) csv=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
    esac
done

for n in "$runs" "$warmup" "$idle" "$stable_ms" "$poll_ms"; do
    [[ $n =~ ^[0-9]+$ ]] || { echo "not a whole number: $n" >&2; exit 2; }
done
((runs >= 1 && idle >= 1)) || { echo "--runs and --idle must be at least 1" >&2; exit 2; }
if [[ ! -x $program ]]; then
    echo "not an executable program: $program" >&2
    exit 2
fi
program=$(realpath "$program")

missing=()
for tool in Xvfb:xvfb xdotool:xdotool xcalc:x11-apps xwd:x11-apps identify:imagemagick \
    dbus-daemon:dbus md5sum:coreutils; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if ((${#missing[@]})); then
    echo "missing tools; install the Debian packages: ${missing[*]}" >&2
    exit 2
fi
xcalc_path=$(command -v xcalc)
clk_tck=$(getconf CLK_TCK)

# --- private X server and session bus; everything started here is stopped on exit ---

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-startup.XXXXXX")
xvfb_pid=""
bus_pid=""
app_pid=""

cleanup()
{
    local pid
    for pid in "$app_pid" "$bus_pid" "$xvfb_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || :
            wait "$pid" 2>/dev/null || :
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A sleep without forking: read with a timeout from a FIFO nobody writes to.
mkfifo "$work/nap"
exec {nap_fd}<>"$work/nap"
nap() { read -r -t "$1" -u "$nap_fd" _ || :; }
nap_poll=$(printf '0.%03d' "$poll_ms")
((poll_ms < 1000)) || nap_poll=$((poll_ms / 1000))

# Microseconds since the epoch into $now, without forking (EPOCHREALTIME has 6 decimals).
stamp() { now=${EPOCHREALTIME/./}; }

# A free display number from 100 up: Xvfb reports the number on the displayfd once it listens.
display=""
for ((n = 100; n < 200; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    : >"$work/displayfd"
    Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp -noreset \
        3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 500; i++)); do
        [[ -s $work/displayfd ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        nap 0.01
    done
    if [[ -s $work/displayfd ]]; then
        display=":$n"
        break
    fi
    wait "$xvfb_pid" 2>/dev/null || :
    xvfb_pid=""
done
[[ -n $display ]] || { echo "could not start Xvfb" >&2; exit 1; }

# A session bus of our own, without service activation: no program autolaunches a bus on the
# display, and none starts accessibility or other services behind the measurement's back.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/bus.log" 2>&1 &
bus_pid=$!
for ((i = 0; i < 500; i++)); do
    [[ -S $work/bus ]] && break
    nap 0.01
done
[[ -S $work/bus ]] || { echo "could not start dbus-daemon" >&2; exit 1; }

mkdir -m 700 "$work/runtime"
export DISPLAY=$display
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

# --- measurement of one run ---

# Sums over the process: CPU ticks, CPU ns (schedstat), voluntary switches (main, all threads).
cpu_ticks()
{
    local stat rest fields
    stat=$(<"/proc/$1/stat")
    rest=${stat##*) }
    read -r -a fields <<<"$rest"
    echo $((fields[11] + fields[12])) # utime and stime: fields 14 and 15 of the line
}
cpu_ns()
{
    local sum=0 t line
    for t in /proc/"$1"/task/*; do
        line=$(<"$t/schedstat") 2>/dev/null || continue
        sum=$((sum + ${line%% *}))
    done
    echo "$sum"
}
switches()
{
    local sum=0 t v
    for t in "/proc/$1" /proc/"$1"/task/*; do
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) || continue
        [[ $t == "/proc/$1" ]] && echo -n "$v " || sum=$((sum + v))
    done
    echo "$sum"
}
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Idle window of $idle seconds: prints CPU ms/s (ticks), CPU ms/s (schedstat), wake-ups/s
# (main thread), wake-ups/s (all threads).
idle_window()
{
    local pid=$1 t0 n0 s0 t1 n1 s1
    t0=$(cpu_ticks "$pid"); n0=$(cpu_ns "$pid"); s0=$(switches "$pid")
    nap "$idle"
    t1=$(cpu_ticks "$pid"); n1=$(cpu_ns "$pid"); s1=$(switches "$pid")
    read -r m0 a0 <<<"$s0"
    read -r m1 a1 <<<"$s1"
    awk -v dt=$((t1 - t0)) -v dn=$((n1 - n0)) -v dm=$((m1 - m0)) -v da=$((a1 - a0)) \
        -v s="$idle" -v hz="$clk_tck" \
        'BEGIN { printf "%.2f %.3f %.2f %.2f", dt * 1000 / hz / s, dn / 1e6 / s, dm / s, da / s }'
}

# run_one NAME EXECUTABLE SEARCH-ARGS...: sets run_line to one CSV line of figures, or fails.
# Runs in the main shell (not in a subshell), so that the exit trap knows app_pid.
run_one()
{
    local name=$1 exe=$2
    shift 2
    local start map_us win="" t frame hash last="" last_seen=0 first_seen=0 colours
    stamp
    local deadline=$((now + 30000000))

    start=$now
    "$exe" >"$work/$name.log" 2>&1 &
    app_pid=$!

    while [[ -z $win ]]; do
        kill -0 "$app_pid" 2>/dev/null || { echo "$name exited early" >&2; return 1; }
        stamp
        ((now < deadline)) || { echo "$name: no window within 30 s" >&2; return 1; }
        win=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) || win=""
        [[ -n $win ]] || nap "$nap_poll"
    done
    stamp
    map_us=$((now - start))

    # Grab until one picture, not uniform, has stayed for stable_ms.
    frame=0
    while :; do
        stamp
        ((now < deadline)) || { echo "$name: picture never settled" >&2; return 1; }
        frame=$((frame + 1))
        hash=$(xwd -silent -id "$win" 2>/dev/null | tee "$work/frame.$frame.xwd" | md5sum) || hash=""
        stamp
        t=$now
        if [[ $hash != "$last" ]]; then
            last=$hash
            first_seen=$t
            last_seen=$frame
        else
            rm -f "$work/frame.$frame.xwd"
        fi
        if (((t - first_seen) / 1000 >= stable_ms)); then
            colours=$(identify -format '%k' "$work/frame.$last_seen.xwd" 2>/dev/null) || colours=0
            ((colours > 1)) && break
            first_seen=$t # uniform: still only background; wait for a picture
        fi
        nap "$nap_poll"
    done
    rm -f "$work"/frame.*.xwd
    local paint_us=$((first_seen - start))
    local hwm_kb
    hwm_kb=$(status_kb "$app_pid" VmHWM)

    nap 2
    local rss_kb
    rss_kb=$(status_kb "$app_pid" VmRSS)

    # (a) the window gets the keyboard focus; Kelvarin's first field takes it and blinks.
    timeout 5 xdotool windowfocus --sync "$win" >/dev/null 2>&1 || :
    nap 1
    local focused
    focused=$(idle_window "$app_pid")

    # (b) Tab Tab Tab: Spin1 -> Spin2 -> Spin3 -> Button1; no field has the focus.
    xdotool key --delay 50 Tab Tab Tab
    nap 1
    local none
    none=$(idle_window "$app_pid")
    # The window must still hold the keyboard focus, else "no field focused" would be
    # measured on an inactive window.
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || focus=""
    [[ $focus == "$win" ]] || echo "warning: $name lost the keyboard focus during the run" >&2
    if [[ $name == kelvarin && ${focused##* } == 0.00 ]]; then
        echo "warning: no caret blink with the window focused: was a field focused?" >&2
    fi
    local hwm_end_kb
    hwm_end_kb=$(status_kb "$app_pid" VmHWM)

    kill "$app_pid" 2>/dev/null || :
    wait "$app_pid" 2>/dev/null || :
    app_pid=""

    run_line="$name,$((map_us / 1000)).$(printf '%03d' $((map_us % 1000))),$((paint_us / 1000)).$(printf '%03d' $((paint_us % 1000))),$hwm_kb,$rss_kb,$hwm_end_kb,${focused// /,},${none// /,}"
}

header="name,map_ms,paint_ms,peak_rss_kb,idle_rss_kb,end_hwm_kb,focused_cpu_ms_s,focused_cpu_ms_s_schedstat,focused_wakeups_s_main,focused_wakeups_s_all,none_cpu_ms_s,none_cpu_ms_s_schedstat,none_wakeups_s_main,none_wakeups_s_all"
results="$work/results.csv"
echo "$header" >"$results"

run_kelvarin() { run_one kelvarin "$program" --name "$title_re"; }
run_xcalc() { run_one xcalc "$xcalc_path" --classname '^xcalc$'; }

echo "display $display, program $program, reference $xcalc_path" >&2
echo "$warmup warm-up and $runs measured runs of each, alternating; idle windows of $idle s" >&2
for ((i = 1; i <= warmup; i++)); do
    run_kelvarin
    run_xcalc
done
for ((i = 1; i <= runs; i++)); do
    if ((i % 2)); then order=(run_kelvarin run_xcalc); else order=(run_xcalc run_kelvarin); fi
    for r in "${order[@]}"; do
        $r
        echo "$run_line" >>"$results"
        echo "run $i: $run_line" >&2
    done
done
[[ -z $csv ]] || cp "$results" "$csv"

# --- the table (Markdown): medians over the runs, first paint also with min and max ---
echo
awk -F, -v runs="$runs" '
function median(name, col,   n, i, j, v, tmp) {
    n = 0
    for (i = 1; i <= rows; i++) if (row[i, 1] == name) v[++n] = row[i, col] + 0
    for (i = 2; i <= n; i++) { tmp = v[i]; for (j = i - 1; j >= 1 && v[j] > tmp; j--) v[j + 1] = v[j]; v[j + 1] = tmp }
    lo = v[1]; hi = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
NR > 1 { rows++; for (c = 1; c <= NF; c++) row[rows, c] = $c }
END {
    print "| program | first paint ms, median (min-max) | mapped ms | peak RSS MiB | idle RSS MiB | field focused: CPU ms/s (ticks / schedstat) | field focused: wake-ups/s main (all threads) | no field focused: CPU ms/s (ticks / schedstat) | no field focused: wake-ups/s main (all threads) |"
    print "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"
    for (k = 1; k <= 2; k++) {
        p = k == 1 ? "kelvarin" : "xcalc"
        paint = median(p, 3); plo = lo; phi = hi
        printf "| %s | %.1f (%.1f-%.1f) | %.1f | %.1f | %.1f | %.2f / %.3f | %.2f (%.2f) | %.2f / %.3f | %.2f (%.2f) |\n", \
            p, paint, plo, phi, median(p, 2), median(p, 4) / 1024, median(p, 5) / 1024, \
            median(p, 7), median(p, 8), median(p, 9), median(p, 10), \
            median(p, 11), median(p, 12), median(p, 13), median(p, 14)
    }
    printf "\nMedians of %d runs of each program; MiB = 1024 KiB as in /proc.\n", runs
}' "$results"
