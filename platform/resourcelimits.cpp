// SPDX-License-Identifier: MIT
#include "platform/resourcelimits.h"

#include <cstdio>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// File descriptors needed besides those open at start: the display connection, the session and
// accessibility buses, the event loops' wake-up pipes and event counters, fonts and plugins while
// they are read; with room to spare.
constexpr rlim_t kFileDescriptorsNeeded = 28;

// Address space needed besides what is mapped at start (the libraries): Qt's threads and their
// stacks, fonts, a long text; with room to spare.
constexpr rlim_t kAddressSpaceNeeded = rlim_t{80} << 20;

rlim_t openFileDescriptors()
{
    rlim_t count = 0;
    if (DIR *folder = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(folder))
            count += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(folder);
        return count - 1; // the folder's own
    }
    return 3; // too few to open it: no more than the standard three
}

rlim_t mappedAddressSpace()
{
    long pages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Whether `resource` allows `needed`, after raising its soft limit where it is lower; the soft
// limit found in `allowed`.
bool allows(int resource, rlim_t needed, rlim_t &allowed)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= needed)
        return true;
    allowed = limit.rlim_cur;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
        return false;
    limit.rlim_cur = needed;
    return ::setrlimit(resource, &limit) == 0;
}

} // namespace

QString resourceShortage()
{
    rlim_t allowed = 0;
    if (const rlim_t needed = openFileDescriptors() + kFileDescriptorsNeeded;
        !allows(RLIMIT_NOFILE, needed, allowed))
        return QStringLiteral("only %1 file descriptors allowed (ulimit -n), %2 needed")
            .arg(allowed)
            .arg(needed);
    if (const rlim_t needed = mappedAddressSpace() + kAddressSpaceNeeded;
        !allows(RLIMIT_AS, needed, allowed))
        return QStringLiteral("only %1 KiB of address space allowed (ulimit -v), %2 KiB needed")
            .arg(allowed >> 10)
            .arg(needed >> 10);
    return {};
}

} // namespace platform
