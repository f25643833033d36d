#include "common/SpawnedChild.h"

#include "common/LaunchError.h"
#include "common/Pipe.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tavrin {
namespace {

// NUL-terminated copies plus the null-ended pointer vector that exec wants.
class CStringList final {
public:
    void append(QByteArray text) { m_storage.push_back(std::move(text)); }
    char* const* vector()
    {
        m_pointers.clear();
        for (QByteArray& text : m_storage)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        return m_pointers.data();
    }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_pointers;
};

bool changesEnvironment(const ProcessRequest& request)
{
    return !request.setEnvironment.isEmpty() || !request.removeEnvironment.isEmpty();
}

CStringList changedEnvironment(const ProcessRequest& request)
{
    CStringList environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray variable(*entry);
        const QString name = QString::fromUtf8(variable.left(variable.indexOf('=')));
        if (!request.removeEnvironment.contains(name) && !request.setEnvironment.contains(name))
            environment.append(variable);
    }
    for (auto entry = request.setEnvironment.cbegin(); entry != request.setEnvironment.cend(); ++entry) {
        if (!request.removeEnvironment.contains(entry.key()))
            environment.append(entry.key().toUtf8() + '=' + entry.value().toUtf8());
    }
    return environment;
}

// One /dev/null for every child's unused streams, opened on first need and kept open: two
// system calls less per launch. A failed open is tried again at the next launch.
int sharedNullDevice()
{
    static const int fd = [] {
        const int opened = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (opened < 0)
            throw LaunchError(QString::fromLocal8Bit(std::strerror(errno)));
        return opened;
    }();
    return fd;
}

// Puts `fd` at `target` in the child, open across exec.
bool placeStream(int fd, int target)
{
    if (fd == target)
        return ::fcntl(fd, F_SETFD, 0) == 0;
    return ::dup2(fd, target) == target;
}

constexpr int defaultSignals[] = {SIGTERM, SIGINT, SIGPIPE, SIGHUP, SIGQUIT};

// Where the child tells the parent why it could not become the program. The vfork child
// shares the parent's memory, so the reason is written there; under the sanitizers vfork is a
// plain fork, so it goes down a close-on-exec pipe instead, which costs the parent a pipe per
// child.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool reportThroughPipe = true;
#else
constexpr bool reportThroughPipe = false;
#endif

struct FailureReport {
    std::optional<Pipe> pipe;
    volatile int sharedReason = 0; // written by the child when there is no pipe
};

// Runs in the child between vfork and exec, sharing the parent's memory: only system calls,
// no allocation, no locks. On failure the reason (errno) goes to `report` and the child exits.
[[noreturn]] void becomeProgram(const char* path, char* const* arguments, char* const* environment, const char* folder,
                                const int streams[3], const sigset_t* unblocked, int failurePipe,
                                volatile int* sharedReason)
{
    bool ready = ::setpgid(0, 0) == 0;
    for (int target = 0; ready && target < 3; ++target)
        ready = placeStream(streams[target], target);
    if (ready && folder)
        ready = ::chdir(folder) == 0;
    if (ready) {
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        for (const int signal : defaultSignals)
            ::sigaction(signal, &defaults, nullptr);
        ::sigprocmask(SIG_SETMASK, unblocked, nullptr);
        ::execve(path, arguments, environment);
    }
    const int reason = errno;
    if (failurePipe >= 0) {
        [[maybe_unused]] const auto written = ::write(failurePipe, &reason, sizeof reason);
    } else {
        *sharedReason = reason;
    }
    ::_exit(127);
}

int openEndDescriptor(pid_t pid)
{
#if defined(SYS_pidfd_open)
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// What the child needs between the fork and exec, gathered so that nothing the parent keeps
// using lives in the frame that the child shares.
struct ChildImage {
    const char* path;
    char* const* arguments;
    char* const* environment;
    const char* folder;
    const int* streams;
    const sigset_t* unblocked;
    int failurePipe; // -1: the reason goes to sharedReason
    volatile int* sharedReason;
};

[[noreturn]] void becomeImage(const ChildImage* image)
{
    becomeProgram(image->path, image->arguments, image->environment, image->folder, image->streams, image->unblocked,
                  image->failurePipe, image->sharedReason);
}

// The child's id (-1 with errno set when none could be made) and its process descriptor (-1
// when there is none yet).
struct Forked {
    pid_t pid;
    int endDescriptor;
};

#if defined(__linux__) && defined(CLONE_PIDFD) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
// A vfork that can hand back the process descriptor with the child, which saves a pidfd_open
// per launch. The child runs on a stack of its own in this frame, which stays untouched because
// the parent waits until the child has become the program or ended. Kernels without
// CLONE_PIDFD leave the descriptor at -1.
[[gnu::noinline]] Forked forkInto(const ChildImage* image, bool withEndDescriptor)
{
    alignas(16) char stack[16 * 1024];
    int endDescriptor = -1;
    const auto start = [](void* argument) -> int { becomeImage(static_cast<const ChildImage*>(argument)); };
    const int flags = CLONE_VM | CLONE_VFORK | SIGCHLD | (withEndDescriptor ? CLONE_PIDFD : 0);
    const pid_t pid = ::clone(start, stack + sizeof stack, flags, const_cast<ChildImage*>(image), &endDescriptor);
    return {pid, pid > 0 ? endDescriptor : -1};
}
#else
// Under the sanitizers vfork is a fork that they follow; a raw clone would escape them.
[[gnu::noinline]] Forked forkInto(const ChildImage* image, bool /*withEndDescriptor*/)
{
    const pid_t pid = ::vfork();
    if (pid == 0)
        becomeImage(image);
    return {pid, -1};
}
#endif

// The errno the child reported before it exited, or 0 when it became the program.
int launchFailure(FailureReport& report)
{
    if (!report.pipe)
        return report.sharedReason;
    report.pipe->writeEnd.close();
    int reason = 0;
    ssize_t count = 0;
    while ((count = ::read(report.pipe->readEnd.get(), &reason, sizeof reason)) < 0 && errno == EINTR) {}
    return count == ssize_t(sizeof reason) ? reason : 0;
}

} // namespace

SpawnedChild::SpawnedChild(const ProcessRequest& request, const Streams& streams, EndWatch endWatch)
{
    const QByteArray path = request.program.toUtf8();
    const QByteArray folder = request.folder.toUtf8();
    CStringList arguments;
    arguments.append(path);
    for (const QString& argument : request.arguments)
        arguments.append(argument.toUtf8());
    std::optional<CStringList> environment;
    if (changesEnvironment(request))
        environment = changedEnvironment(request);
    const int nullDevice = (streams.input < 0 || streams.output < 0 || streams.errorOutput < 0) ? sharedNullDevice()
                                                                                                : -1;
    const int childStreams[3] = {streams.input < 0 ? nullDevice : streams.input,
                                 streams.output < 0 ? nullDevice : streams.output,
                                 streams.errorOutput < 0 ? nullDevice : streams.errorOutput};
    char* const* argumentVector = arguments.vector();
    char* const* environmentVector = environment ? environment->vector() : environ;
    const char* folderPath = folder.isEmpty() ? nullptr : folder.constData();

    FailureReport failureReport;
    if (reportThroughPipe)
        failureReport.pipe = Pipe::make();
    // Every signal stays blocked across vfork, so no handler of the application runs in the
    // child while it shares the application's memory.
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    const ChildImage image{path.constData(),
                           argumentVector,
                           environmentVector,
                           folderPath,
                           childStreams,
                           &unblocked,
                           failureReport.pipe ? failureReport.pipe->writeEnd.get() : -1,
                           &failureReport.sharedReason};
    const Forked forked = forkInto(&image, endWatch == EndWatch::fromStart);
    const pid_t pid = forked.pid;
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0)
        throw LaunchError(QString::fromLocal8Bit(std::strerror(forkError)));
    FileDescriptor endDescriptor(forked.endDescriptor);
    if (const int reason = launchFailure(failureReport); reason != 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        throw LaunchError(QString::fromLocal8Bit(std::strerror(reason)));
    }
    m_pid = pid;
    m_endDescriptor = std::move(endDescriptor);
    if (endWatch == EndWatch::fromStart)
        watchEnd();
}

bool SpawnedChild::watchEnd()
{
    std::lock_guard lock(m_mutex);
    // An id already reaped may belong to another process by now.
    if (!m_endDescriptor.isOpen() && !m_ending)
        m_endDescriptor = FileDescriptor(openEndDescriptor(m_pid));
    return m_endDescriptor.isOpen();
}

SpawnedChild::~SpawnedChild()
{
    if (m_ending)
        return;
    signalGroup(SIGKILL);
    reap();
}

bool SpawnedChild::hasEnded() const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ending)
            return true;
    }
    return waitForEnd(std::chrono::milliseconds(0));
}

bool SpawnedChild::waitForEnd(std::optional<std::chrono::milliseconds> timeout) const
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    const auto remainingMs = [&] {
        if (!timeout)
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return int(std::max<long long>(0, left));
    };
    for (;;) {
        if (m_endDescriptor.isOpen()) {
            pollfd watched{m_endDescriptor.get(), POLLIN, 0};
            const int ready = ::poll(&watched, 1, remainingMs());
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0;
        }
        // Without process descriptors: look every few milliseconds.
        siginfo_t info{};
        if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR)
            return true;
        if (info.si_pid != 0)
            return true;
        if (timeout && remainingMs() == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SpawnedChild::signalGroup(int signal)
{
    std::lock_guard lock(m_mutex);
    if (!m_ending && m_pid > 0)
        ::kill(-m_pid, signal);
}

SpawnedChild::Ending SpawnedChild::reap()
{
    {
        // A child that has already ended is reaped at once, without a wait on its descriptor.
        std::lock_guard lock(m_mutex);
        if (!m_ending)
            collectStatus(WNOHANG);
        if (m_ending)
            return *m_ending;
    }
    // The wait runs unlocked, so that another thread can still signal the group meanwhile.
    waitForEnd();
    std::lock_guard lock(m_mutex);
    if (!m_ending)
        collectStatus(0);
    return *m_ending;
}

void SpawnedChild::collectStatus(int options)
{
    int raw = 0;
    pid_t result = 0;
    while ((result = ::waitpid(m_pid, &raw, options)) < 0 && errno == EINTR) {}
    if (result == 0)
        return; // still running (WNOHANG)
    Ending ending{1, std::nullopt}; // when no status can be had
    if (result == m_pid) {
        if (WIFSIGNALED(raw))
            ending = Ending{-1, WTERMSIG(raw)};
        else
            ending = Ending{WEXITSTATUS(raw), std::nullopt};
    }
    m_ending = ending;
}

} // namespace tavrin
