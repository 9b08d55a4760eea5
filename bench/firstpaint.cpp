// SPDX-License-Identifier: MIT
// kelvarin_firstpaint: runs a program and reports when its own window is first painted, as the
// X server sees it: the first DAMAGE event on a top-level window that the program created.
//
//   kelvarin_firstpaint --result FILE [--quiet-ms N] [--timeout-s N] -- PROGRAM [ARGS...]
//
// The program is started as a child and stays running; once its window has been painted and
// then left unchanged for --quiet-ms, FILE is written (key=value lines, see writeResult) and the
// helper only waits for the program to end, ending with its exit status. SIGTERM, SIGINT and
// SIGHUP are passed on to the program.
//
// Times are microseconds from just before exec (CLOCK_MONOTONIC, taken in the child); CPU
// times are the program's run time (summed over its threads' /proc/PID/task/*/schedstat,
// less what the child spent before exec), read when the first DAMAGE event arrives and again
// when the picture has settled.
//
// Windows are told apart by their owner: the X-Resource extension gives the process id of the
// client that created a window. A top-level window is a child of the root when created, before
// a window manager reparents it; DAMAGE on it also covers its subwindows.

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t childPid = 0;

int64_t nowMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Run time of all the process's live threads in microseconds.
int64_t processCpuMicros(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *tasks = opendir(dir.c_str());
    if (!tasks)
        return -1;
    int64_t sum = 0;
    while (dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        FILE *f = std::fopen((dir + "/" + entry->d_name + "/schedstat").c_str(), "r");
        if (!f)
            continue;
        unsigned long long ns = 0;
        if (std::fscanf(f, "%llu", &ns) == 1)
            sum += int64_t(ns / 1000);
        std::fclose(f);
    }
    closedir(tasks);
    return sum;
}

// A "Key: N kB" line of /proc/PID/status, in KiB; -1 if not there.
long statusKiB(pid_t pid, const char *key)
{
    FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = std::strtol(line + keyLength + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// The process id of the client that created `window`, or -1.
pid_t ownerOf(Display *display, Window window)
{
    XResClientIdSpec wanted{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue *values = nullptr;
    if (XResQueryClientIds(display, 1, &wanted, &count, &values) != Success)
        return -1;
    pid_t pid = -1;
    for (long i = 0; i < count; ++i) {
        if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
            pid = XResGetClientPid(&values[i]);
    }
    XResClientIdsDestroy(count, values);
    return pid;
}

// Windows vanish while we look at them; such errors are expected and ignored.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

void forwardSignal(int signal)
{
    if (childPid > 0)
        kill(childPid, signal);
}

struct Figures {
    Window window = 0;
    int64_t mapUs = -1;
    int64_t firstUs = -1;
    int64_t firstCpuUs = -1;
    long firstHwmKiB = -1;
    int64_t lastUs = -1;
    int64_t lastCpuUs = -1;
    long damageEvents = 0;
    int windowsWatched = 0;
    bool lateRegistration = false;
};

bool writeResult(const std::string &path, pid_t pid, const Figures &f, const char *error)
{
    const std::string temporary = path + ".part";
    FILE *out = std::fopen(temporary.c_str(), "w");
    if (!out)
        return false;
    std::fprintf(out, "pid=%d\n", int(pid));
    if (error) {
        std::fprintf(out, "error=%s\n", error);
    } else {
        std::fprintf(out,
                     "window=0x%lx\nmap_us=%lld\nfirst_paint_us=%lld\nfirst_paint_cpu_us=%lld\n"
                     "first_paint_hwm_kib=%ld\nlast_paint_us=%lld\nlast_paint_cpu_us=%lld\n"
                     "damage_events=%ld\nwindows_watched=%d\nlate_registration=%d\n",
                     f.window, (long long)f.mapUs, (long long)f.firstUs, (long long)f.firstCpuUs,
                     f.firstHwmKiB, (long long)f.lastUs, (long long)f.lastCpuUs, f.damageEvents,
                     f.windowsWatched, f.lateRegistration ? 1 : 0);
    }
    std::fclose(out);
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int usage(const char *self)
{
    std::fprintf(stderr,
                 "usage: %s --result FILE [--quiet-ms N] [--timeout-s N] -- PROGRAM [ARGS...]\n",
                 self);
    return 2;
}

int exitStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string resultPath;
    int quietMs = 250;
    int timeoutS = 30;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string arg = argv[at];
        if (arg == "--") {
            ++at;
            break;
        }
        if (at + 1 >= argc)
            return usage(argv[0]);
        if (arg == "--result")
            resultPath = argv[++at];
        else if (arg == "--quiet-ms")
            quietMs = std::atoi(argv[++at]);
        else if (arg == "--timeout-s")
            timeoutS = std::atoi(argv[++at]);
        else
            return usage(argv[0]);
    }
    if (resultPath.empty() || at >= argc || quietMs <= 0 || timeoutS <= 0)
        return usage(argv[0]);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "firstpaint: cannot open display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0, resEvent = 0, resError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XResQueryExtension(display, &resEvent, &resError) ||
        !XResQueryVersion(display, &major, &minor) || (major == 1 && minor < 2)) {
        std::fprintf(stderr, "firstpaint: the X server lacks DAMAGE or X-Resource 1.2\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The child reports its clock and its CPU time just before exec.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("firstpaint: pipe");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("firstpaint: fork");
        return 2;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        const int64_t start[2] = {nowMicros(), int64_t(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000};
        if (write(pipeFds[1], start, sizeof start) != ssize_t(sizeof start))
            _exit(127);
        execvp(argv[at], argv + at);
        std::fprintf(stderr, "firstpaint: cannot run %s: %s\n", argv[at], std::strerror(errno));
        _exit(127);
    }
    childPid = pid;
    // Where allowed, the watcher (not the program) wakes at once on each event however busy the
    // machine is: it only sleeps in poll() and handles a few events, taking next to nothing.
    sched_param realtime{};
    realtime.sched_priority = 1;
    sched_setscheduler(0, SCHED_FIFO, &realtime);
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    close(pipeFds[1]);
    int64_t start[2] = {0, 0};
    ssize_t got = 0;
    do {
        got = read(pipeFds[0], start, sizeof start);
    } while (got < 0 && errno == EINTR);
    close(pipeFds[0]);
    const int64_t startUs = start[0];
    const int64_t cpuBeforeExecUs = start[1];

    // Windows of the program, watched from their creation: whether each has been seen mapping.
    struct Watched {
        Damage damage = 0;
        bool mapped = false;
    };
    std::map<Window, Watched> watched;
    Figures figures;
    const char *error = nullptr;
    const int64_t deadline = startUs + int64_t(timeoutS) * 1000000;
    while (true) {
        const int64_t now = nowMicros();
        if (figures.lastUs >= 0 && now - (startUs + figures.lastUs) >= int64_t(quietMs) * 1000) {
            figures.lastCpuUs = processCpuMicros(pid) - cpuBeforeExecUs;
            break; // painted, and unchanged since for quietMs
        }
        if (now >= deadline) {
            error = figures.firstUs < 0 ? "no paint before the timeout" : "never settled";
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            childPid = 0;
            writeResult(resultPath, pid, figures, "the program ended before it was painted");
            XCloseDisplay(display);
            return exitStatus(status);
        }
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            int64_t wait = deadline - now;
            if (figures.lastUs >= 0)
                wait = std::min<int64_t>(wait, startUs + figures.lastUs + quietMs * 1000 - now);
            poll(&fd, 1, int(std::min<int64_t>(wait / 1000 + 1, 50)));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const int64_t when = nowMicros() - startUs;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Watch first, ask whose window it is after: both requests go out before any
            // round trip, so the server has them before the window can map. (Input-only
            // windows refuse the DAMAGE object; the error is ignored.)
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, StructureNotifyMask);
            const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
            XFlush(display);
            if (ownerOf(display, window) == pid) {
                watched[window] = Watched{damage, false};
                ++figures.windowsWatched;
            } else {
                XDamageDestroy(display, damage);
                XSelectInput(display, window, NoEventMask);
            }
        } else if (event.type == MapNotify && watched.count(event.xmap.window)) {
            watched[event.xmap.window].mapped = true;
            if (figures.mapUs < 0)
                figures.mapUs = when;
        } else if (event.type == damageEvent + XDamageNotify) {
            // One event per drawing request: the last one is seen as exactly as the first.
            const auto *damage = reinterpret_cast<XDamageNotifyEvent *>(&event);
            const auto found = watched.find(damage->drawable);
            if (found == watched.end())
                continue;
            // Drawing shows only on a mapped window: without its MapNotify, the watch began
            // too late and earlier drawing may have gone unseen.
            if (!found->second.mapped)
                figures.lateRegistration = true;
            ++figures.damageEvents;
            if (figures.firstUs < 0) {
                figures.window = damage->drawable;
                figures.firstUs = when;
                figures.firstCpuUs = processCpuMicros(pid) - cpuBeforeExecUs;
                figures.firstHwmKiB = statusKiB(pid, "VmHWM");
            }
            figures.lastUs = when;
        }
    }
    for (const auto &[window, watch] : watched)
        XDamageDestroy(display, watch.damage);
    XCloseDisplay(display);
    writeResult(resultPath, pid, figures, error);
    if (error && childPid > 0)
        kill(pid, SIGTERM);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    childPid = 0;
    return exitStatus(status);
}
