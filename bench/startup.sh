#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up and idle benchmark of Kelvarin against two references: the bare Qt window of the same
# nine controls (bench/barewindow.cpp, the toolkit's floor) and xcalc. All run on a private
# Xvfb screen managed by openbox, with a session bus of their own.
#
# Two kinds of rounds, each running the three programs once, Kelvarin and the bare window in
# alternating order (Kelvarin, bare, xcalc; bare, Kelvarin, xcalc; ...):
# paint rounds (--paint-rounds, many, a second or so each) time the start-up only:
#   first paint   from just before exec to the first X DAMAGE event on a top-level window that
#                 the program created (bench/firstpaint.cpp watches the server);
#   CPU to paint  the program's run time (all threads, schedstat) up to that event;
#   settled       the last DAMAGE event before the window stays unchanged for --quiet-ms;
# full rounds (--rounds, some 40 s each) keep each program running for memory and idle figures:
#   peak RSS      VmHWM at the end of the run; idle RSS: VmRSS after the idle windows;
#   idle          CPU and wake-ups (voluntary context switches, main thread and all threads)
#                 over --idle seconds, twice: (a) the window active, so Kelvarin's first field
#                 has the focus and its caret blinks; (b) after Tab Tab Tab, which takes the
#                 focus from the third field to the button, so no field is focused.
# The table gives medians over the rounds and, since this machine's speed drifts, the median of
# the per-round ratios Kelvarin/bare window and Kelvarin/xcalc over the paint rounds, with a 95 %
# confidence interval (order statistics of the ratios): one round's ratio scatters by some 15 %,
# so only many rounds tell a difference of a few per cent.
#
# Kelvarin and the bare window are measured as installed: each from a copy stripped of its debug
# information (as the package installs Kelvarin), in the same folder; --as-built measures the
# files as the build made them.
#
# --callgrind instead counts instructions (valgrind's callgrind, deterministic) from exec to the
# first flush of the window's backing store, i.e. to the first paint, for Kelvarin and the bare
# window: small changes can be compared with it. --callgrind-icon counts Kelvarin's instructions
# in setting its application icon instead (a fifth of a second after the first paint).
#
# Needs (Debian packages): xvfb, openbox, xdotool, x11-apps (xcalc), dbus, and to build the
# helper libxdamage-dev and libxres-dev; valgrind for --callgrind. Not part of ctest.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/../build"
program="$build/kelvarin"
bare="$build/bench/kelvarin_bare_window"
helper="$build/bench/kelvarin_firstpaint"
rounds=15
rounds_given=0
paint_rounds=200
warmup=1
idle=5
quiet_ms=250
csv=""
callgrind=""
callgrind_dir=""
callgrind_icon=""
as_built=""
order=alternating

usage()
{
    cat <<EOF
Usage: $0 [options]
  --program PATH        Kelvarin executable to measure (default: build/kelvarin of this tree)
  --bare PATH           the bare Qt window (default: build/bench/kelvarin_bare_window)
  --helper PATH         the DAMAGE watcher (default: build/bench/kelvarin_firstpaint)
  --paint-rounds N      rounds that time the start-up only (default: $paint_rounds; 0: the
                        full rounds give the times too)
  --rounds N            full rounds, with memory and idle figures (default: $rounds; with
                        --callgrind: runs of each program, default 3)
  --warmup N            unmeasured rounds first (default: $warmup)
  --idle SECONDS        length of each idle window (default: $idle)
  --quiet-ms MS         no DAMAGE for this long: the picture has settled (default: $quiet_ms)
  --csv FILE            also write every full round's figures to FILE, and every paint
                        round's to FILE with "-paint" before ".csv"
  --as-built            measure Kelvarin and the bare window as built, with their debug
                        information, instead of stripped copies as installed
  --order ORDER         alternating (default): rounds alternate Kelvarin, bare, xcalc and
                        bare, Kelvarin, xcalc, so both Qt programs run first and second and
                        follow xcalc and each other equally often; rotating: the order
                        rotates (Kelvarin, bare, xcalc; bare, xcalc, Kelvarin; ...)
  --callgrind           count instructions to the first paint instead (Kelvarin, bare window;
                        QT_HASH_SEED=0), and print the median run's count
  --callgrind-dir DIR   keep the callgrind profiles there (for callgrind_annotate)
  --callgrind-icon      count Kelvarin's instructions in setting its application icon
                        (TApplication::LoadApplicationIcon, callees included) instead
EOF
}

while (($#)); do
    case $1 in
    --program) program=$2; shift 2 ;;
    --bare) bare=$2; shift 2 ;;
    --helper) helper=$2; shift 2 ;;
    --rounds) rounds=$2; rounds_given=1; shift 2 ;;
    --paint-rounds) paint_rounds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --quiet-ms) quiet_ms=$2; shift 2 ;;
    --csv) csv=$2; shift 2 ;;
    --as-built) as_built=1; shift ;;
    --order) order=$2; shift 2 ;;
    --callgrind) callgrind=1; shift ;;
    --callgrind-dir) callgrind=1; callgrind_dir=$2; shift 2 ;;
    --callgrind-icon) callgrind=1; callgrind_icon=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
    esac
done

[[ $order == alternating || $order == rotating ]] || {
    echo "--order is alternating or rotating, not $order" >&2
    exit 2
}
for n in "$rounds" "$paint_rounds" "$warmup" "$idle" "$quiet_ms"; do
    [[ $n =~ ^[0-9]+$ ]] || { echo "not a whole number: $n" >&2; exit 2; }
done
((rounds >= 1 && idle >= 1 && quiet_ms >= 1)) || {
    echo "--rounds, --idle and --quiet-ms must be at least 1" >&2
    exit 2
}
needed=("$program" "$bare")
[[ -n $callgrind ]] || needed+=("$helper")
for exe in "${needed[@]}"; do
    [[ -x $exe ]] || { echo "not an executable program: $exe (build the tree first)" >&2; exit 2; }
done
program=$(realpath "$program")
bare=$(realpath "$bare")

missing=()
tools=(Xvfb:xvfb openbox:openbox xdotool:xdotool xcalc:x11-apps dbus-daemon:dbus)
[[ -z $callgrind ]] || tools+=(valgrind:valgrind)
[[ -n $callgrind || -n $as_built ]] || tools+=(strip:binutils)
for tool in "${tools[@]}"; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if ((${#missing[@]})); then
    echo "missing tools; install the Debian packages: ${missing[*]}" >&2
    exit 2
fi
xcalc_path=$(command -v xcalc)

# --- private desktop: Xvfb, session bus, openbox; everything started here stops on exit ---

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-startup.XXXXXX")
xvfb_pid=""
bus_pid=""
wm_pid=""
runner_pid="" # the DAMAGE watcher (parent of the program) or valgrind
app_pid=""

cleanup()
{
    local pid
    for pid in "$app_pid" "$runner_pid" "$wm_pid" "$bus_pid" "$xvfb_pid"; do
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

# A free display number from 100 up: Xvfb reports the number on the displayfd once it listens.
display=""
for ((n = 100; n < 200; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    : >"$work/displayfd"
    Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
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

# A home of our own: no settings of the caller's desktop reach the programs.
mkdir -m 700 "$work/runtime" "$work/home"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share"
export DISPLAY=$display
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER XAUTHORITY DESKTOP_STARTUP_ID AT_SPI_BUS_ADDRESS

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < 1000; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || { echo "openbox ended: $(<"$work/openbox.log")" >&2; exit 1; }
    nap 0.01
done

# --- callgrind: instructions from exec to the first flush of the backing store ---

if [[ -n $callgrind ]]; then
    [[ -z $callgrind_dir ]] || mkdir -p "$callgrind_dir"
    ((rounds_given)) || rounds=3
    # What is counted: from exec to the first paint (the first dump); or, with --callgrind-icon,
    # only what runs inside the call that sets the icon: once that count has been seen and stays
    # the same for half a second (callgrind_control), the program is ended, cleanly, and the
    # count is its final dump.
    names=(kelvarin bare)
    counting=(--dump-before='QBackingStore::flush*')
    result=.1
    what="to the first paint"
    poll=1 # hundredths of a second
    if [[ -n $callgrind_icon ]]; then
        names=(kelvarin)
        counting=(--collect-atstart=no --toggle-collect='TApplication::LoadApplicationIcon*')
        result=""
        what="in setting the application icon"
        poll=50
    fi
    seen=
    counted()
    {
        if [[ -z $callgrind_icon ]]; then
            [[ -s $out.1 ]] && grep -q '^totals:' "$out.1"
            return
        fi
        local now
        now=$(callgrind_control -e "$runner_pid" 2>/dev/null |
            awk '/^ *Th [0-9]/ { gsub(",", "", $3); n += $3 } END { print n + 0 }')
        [[ $now != 0 && $now == "$seen" ]] && return 0
        seen=$now
        return 1
    }
    echo "display $display; instructions $what, $rounds runs of each" >&2
    for name in "${names[@]}"; do
        exe=$program
        [[ $name == kelvarin ]] || exe=$bare
        counts=()
        for ((r = 1; r <= rounds; r++)); do
            out="$work/callgrind.$name.$r"
            # A fixed hash seed: Qt's hashes then take the same paths in every run.
            QT_HASH_SEED=0 valgrind --tool=callgrind --callgrind-out-file="$out" \
                "${counting[@]}" --dump-instr=no --collect-jumps=no \
                "$exe" >"$work/$name.log" 2>&1 &
            runner_pid=$!
            seen=""
            for ((i = 0; i * poll < 120 * 100; i++)); do # two minutes at most
                counted && break
                kill -0 "$runner_pid" 2>/dev/null || break
                nap "$(printf '0.%02d' "$poll")"
            done
            kill "$runner_pid" 2>/dev/null || :
            wait "$runner_pid" 2>/dev/null || :
            runner_pid=""
            if ! grep -q '^totals:' "$out$result" 2>/dev/null; then
                echo "$name: nothing counted under callgrind; its log:" >&2
                cat "$work/$name.log" >&2
                exit 1
            fi
            counts+=("$(awk '/^(totals|summary):/ { print $2; exit }' "$out$result")")
        done
        # The median run's profile is the one kept.
        read -r median lo hi keep < <(for r in "${!counts[@]}"; do echo "${counts[r]} $((r + 1))"; done |
            sort -n | awk '{ v[NR] = $1; k[NR] = $2 } END { m = int((NR + 1) / 2); print v[m], v[1], v[NR], k[m] }')
        grouped() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }
        printf '%-9s %15s instructions %s (median; %s-%s)\n' "$name" "$(grouped "$median")" \
            "$what" "$(grouped "$lo")" "$(grouped "$hi")"
        [[ -z $callgrind_dir ]] || cp "$work/callgrind.$name.$keep$result" "$callgrind_dir/callgrind.$name.out"
    done
    [[ -z $callgrind_dir ]] || echo "profiles in $callgrind_dir (callgrind_annotate --inclusive=yes FILE)" >&2
    exit 0
fi

# --- one run ---

# Sums over the process: CPU ns (schedstat); voluntary switches (main thread, all threads).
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

# Idle window of $idle seconds: prints CPU ms/s, wake-ups/s (main thread), wake-ups/s (all).
idle_window()
{
    local pid=$1 n0 s0 n1 s1 m0 a0 m1 a1
    n0=$(cpu_ns "$pid"); s0=$(switches "$pid")
    nap "$idle"
    n1=$(cpu_ns "$pid"); s1=$(switches "$pid")
    read -r m0 a0 <<<"$s0"
    read -r m1 a1 <<<"$s1"
    awk -v dn=$((n1 - n0)) -v dm=$((m1 - m0)) -v da=$((a1 - a0)) -v s="$idle" \
        'BEGIN { printf "%.3f %.2f %.2f", dn / 1e6 / s, dm / s, da / s }'
}

# A key=value line of the watcher's result.
result_value() { awk -F= -v key="$1" '$1 == key { print substr($0, length(key) + 2) }' "$work/result"; }
ms() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1000 }'; }

# run_one NAME EXECUTABLE [paint]: sets run_line to the run's CSV figures, or fails. With
# "paint", the program is stopped once its picture has settled: start-up figures only.
# Runs in the main shell (not in a subshell), so that the exit trap knows the pids.
run_one()
{
    local name=$1 exe=$2 paint_only=${3:-} i
    rm -f "$work/result"
    "$helper" --result "$work/result" --quiet-ms "$quiet_ms" -- "$exe" >"$work/$name.log" 2>&1 &
    runner_pid=$!
    for ((i = 0; i < 4000; i++)); do
        [[ -s $work/result ]] && break
        kill -0 "$runner_pid" 2>/dev/null || break
        nap 0.01
    done
    [[ -s $work/result ]] || { echo "$name: no result; log: $(<"$work/$name.log")" >&2; return 1; }
    app_pid=$(result_value pid)
    local error
    error=$(result_value error)
    if [[ -n $error ]]; then
        echo "$name: $error; running it again; its log: $(<"$work/$name.log")" >&2
        stop_run
        return 3
    fi
    if [[ $(result_value late_registration) != 0 ]]; then
        # The watcher came too late to see the first paint (the machine was too busy): again.
        echo "$name: its window was watched only after it mapped; running it again" >&2
        stop_run
        return 3
    fi
    run_line="$name,$(ms "$(result_value map_us)"),$(ms "$(result_value first_paint_us)")"
    run_line+=",$(ms "$(result_value first_paint_cpu_us)"),$(ms "$(result_value last_paint_us)")"
    run_line+=",$(ms "$(result_value last_paint_cpu_us)"),$(result_value damage_events)"
    run_line+=",$(result_value first_paint_hwm_kib)"
    if [[ -n $paint_only ]]; then
        stop_run
        nap 0.2 # the window manager forgets the window
        return 0
    fi

    local win
    win=$(($(result_value window)))
    nap 1
    # (a) the window active: Kelvarin's first field has the focus and blinks.
    timeout 5 xdotool windowactivate --sync "$win" >/dev/null 2>&1 || :
    nap 1
    local focused
    focused=$(idle_window "$app_pid")
    # (b) Tab Tab Tab: first field -> second -> third -> the button; no field has the focus.
    xdotool key --delay 50 Tab Tab Tab
    nap 1
    local none
    none=$(idle_window "$app_pid")
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || focus=""
    [[ $focus == "$win" ]] || echo "warning: $name lost the keyboard focus during the run" >&2
    if [[ $name != xcalc && ${focused##* } == 0.00 ]]; then
        echo "warning: $name: no caret blink with the window active: was a field focused?" >&2
    fi
    local hwm_kb rss_kb
    hwm_kb=$(status_kb "$app_pid" VmHWM)
    rss_kb=$(status_kb "$app_pid" VmRSS)
    stop_run
    run_line+=",$hwm_kb,$rss_kb,${focused// /,},${none// /,}"
}
stop_run()
{
    kill "$app_pid" 2>/dev/null || :
    wait "$runner_pid" 2>/dev/null || :
    runner_pid="" app_pid=""
}

header="round,name,map_ms,first_paint_ms,first_paint_cpu_ms,settled_ms,settled_cpu_ms,damage_events"
header+=",hwm_at_paint_kib"
full_header="$header,peak_rss_kib,idle_rss_kib"
full_header+=",focused_cpu_ms_s,focused_wakeups_s_main,focused_wakeups_s_all"
full_header+=",none_cpu_ms_s,none_wakeups_s_main,none_wakeups_s_all"
results="$work/results.csv" # full rounds
paints="$work/paints.csv"   # paint rounds
echo "$full_header" >"$results"
echo "$header" >"$paints"

names=(kelvarin bare xcalc)
repeated=0
left_out=0 # rounds without xcalc (no valid run of it)
# As installed: stripped copies, in the same file system. (A program with its debug
# information starts measurably slower here, some 6 % for Kelvarin's 8.8 MB build.)
if [[ -z $as_built ]]; then
    mkdir -p "$work/installed/kelvarin" "$work/installed/bare"
    strip -o "$work/installed/kelvarin/$(basename "$program")" "$program"
    strip -o "$work/installed/bare/$(basename "$bare")" "$bare"
    program="$work/installed/kelvarin/$(basename "$program")"
    bare="$work/installed/bare/$(basename "$bare")"
fi
declare -A exes=([kelvarin]=$program [bare]=$bare [xcalc]=$xcalc_path)

# run_rounds FIRST LAST FILE [paint]: rounds FIRST..LAST (those below 1 are warm-up), into FILE.
run_rounds()
{
    local first=$1 last=$2 file=$3 kind=${4:-} r k name attempt status start
    local order_now
    for ((r = first; r <= last; r++)); do
        if [[ $order == rotating ]]; then
            start=$(( ((r + 2) % 3 + 3) % 3 ))
            order_now=("${names[@]:start}" "${names[@]}")
        elif (( (r % 2 + 2) % 2 )); then
            order_now=(kelvarin bare xcalc)
        else
            order_now=(bare kelvarin xcalc)
        fi
        for ((k = 0; k < 3; k++)); do
            name=${order_now[k]}
            for attempt in 1 2 3 0; do
                if ((attempt == 0)); then
                    echo "$name: no valid run in 3 attempts" >&2
                    # xcalc maps so fast that on a loaded machine the watch can begin too late
                    # every time; it is only the scale, so it is left out of this round.
                    [[ $name == xcalc ]] || exit 1
                    left_out=$((left_out + 1))
                    break
                fi
                status=0
                run_one "$name" "${exes[$name]}" $kind || status=$?
                ((status == 3)) || break
                repeated=$((repeated + 1))
            done
            ((status != 3)) || continue
            ((status == 0)) || exit 1
            ((r >= 1)) || continue
            echo "$r,$run_line" >>"$file"
            [[ -n $kind ]] || echo "round $r: $run_line" >&2
        done
        [[ -z $kind ]] || ((r % 25)) || echo "paint round $r of $last" >&2
    done
}

echo "display $display (openbox); kelvarin $program; bare $bare; xcalc $xcalc_path" >&2
echo "order $order; $paint_rounds paint rounds, $warmup warm-up and $rounds full rounds" \
    "with idle windows of $idle s" >&2
run_rounds $((1 - warmup)) "$rounds" "$results"
((paint_rounds == 0)) || run_rounds 1 "$paint_rounds" "$paints" paint
if [[ -n $csv ]]; then
    cp "$results" "$csv"
    ((paint_rounds == 0)) || cp "$paints" "${csv%.csv}-paint.csv"
fi
echo "$repeated run(s) repeated (window watched too late, or no paint seen); xcalc left out of $left_out round(s)" >&2
if ((paint_rounds == 0)); then
    timing=$results
    timing_rounds=$rounds
else
    timing=$paints
    timing_rounds=$paint_rounds
fi

# --- the tables (Markdown) ---
echo
awk -F, -v rounds="$timing_rounds" -v full="$rounds" -v idle="$idle" -v quiet="$quiet_ms" \
    -f "$here/startup-table.awk" "$timing" "$results"
