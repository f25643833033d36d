#include "bench/support/EarlyEnd.h"

#include "bench/support/ScratchFolder.h"

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrin::bench::earlyEnd {

namespace {

constexpr std::chrono::seconds termGrace{2};
constexpr std::chrono::seconds removalPatience{5};

struct Listing {
    std::mutex mutex;
    std::vector<pid_t> groups;
    QString scratch;
};

// Never destroyed: the signal thread may use it until the very end.
Listing& listing()
{
    static auto* const shared = new Listing;
    return *shared;
}

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

bool groupGone(pid_t group)
{
    return ::kill(-group, 0) != 0 && errno == ESRCH;
}

void endGroups(const std::vector<pid_t>& groups)
{
    for (const pid_t group : groups)
        ::kill(-group, SIGTERM);
    const auto giveUpAt = std::chrono::steady_clock::now() + termGrace;
    while (!std::all_of(groups.begin(), groups.end(), groupGone) && std::chrono::steady_clock::now() < giveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const pid_t group : groups)
        ::kill(-group, SIGKILL);
}

[[noreturn]] void waitForTheEnd()
{
    for (;;)
        ::pause();
}

// Runs before main, so that every thread started later inherits the blocked signals.
[[maybe_unused]] const bool watching = [] {
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {}
        std::fprintf(stderr, "\nbenchmark interrupted by signal %d: ending its children\n", signal);
        endNow(128 + signal);
    }).detach();
    return true;
}();

} // namespace

pid_t spawnListed(const std::function<pid_t()>& spawn)
{
    const std::lock_guard lock(listing().mutex);
    const pid_t group = spawn();
    if (group > 0)
        listing().groups.push_back(group);
    return group;
}

void unlist(pid_t group)
{
    const std::lock_guard lock(listing().mutex);
    std::erase(listing().groups, group);
}

void prepare(QProcess& process)
{
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    });
}

void setScratch(const QString& path)
{
    const std::lock_guard lock(listing().mutex);
    listing().scratch = path;
}

void endNow(int status)
{
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        waitForTheEnd(); // another thread is ending the program already
    // The benchmark's own threads run on meanwhile and may fail as the folder goes: they wait.
    std::set_terminate(waitForTheEnd);
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> groups;
    QString scratch;
    {
        const std::lock_guard lock(listing().mutex);
        groups = listing().groups;
        scratch = listing().scratch;
    }
    endGroups(groups);
    // Threads of the benchmark may still write into the folder for a moment: the removal is
    // tried again until it is gone, for a while; a removal the disk holds up goes on alone.
    if (!scratch.isEmpty())
        ScratchFolder::removeWithin(scratch, removalPatience);
    std::_Exit(status);
}

} // namespace tavrin::bench::earlyEnd
