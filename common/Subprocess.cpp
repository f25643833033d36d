/*
 * Runs a child process with its output on pipes and returns what it printed and how it ended.
 * launch and runCancellable differ in limits, decoding and cancellation, but both go through
 * runChild, which spawns the child and reads its standard output on the calling thread while
 * helper threads read standard error and write the input. The CancellableProcess is shared with
 * the watchdog and the stop callback, which act on it from outside. The order at the end matters:
 * wait for the child, wake and join the helpers, then reap and take the collected bytes.
 */
#include "common/Subprocess.h"

#include "common/CancellableProcess.h"
#include "common/Cancelled.h"
#include "common/DelayedWork.h"
#include "common/RunnerThread.h"

#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tavrin::Subprocess {
namespace {

// Owns one descriptor and closes it when destroyed. A move leaves -1 behind, so that two objects
// do not close the same number.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        return *this;
    }
    int get() const { return m_fd; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // With -1 here a second close, such as the destructor's after an explicit one, does
        // nothing; otherwise it could close a number that has meanwhile been given to another
        // file.
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Both ends close-on-exec from the start: a child spawned meanwhile by another thread must
// not inherit them, or it would hold this pipe open.
Pipe makePipe()
{
    int ends[2];
#if defined(__linux__)
    const bool made = ::pipe2(ends, O_CLOEXEC) == 0;
#else
    const bool made = ::pipe(ends) == 0 && ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0
        && ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
#endif
    if (!made)
        throw LaunchError(systemText(errno));
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// NUL-terminated copies plus the null-ended pointer vector that exec wants.
class CStringList {
public:
    void append(QByteArray text) { m_storage.push_back(std::move(text)); }
    char* const* vector()
    {
        // The pointers are rebuilt on each call because append may move the stored arrays. They
        // stay valid only until the next append or the end of this list, so the list must outlive
        // the spawn call.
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

CStringList environmentWithout(const QStringList& removing)
{
    QSet<QByteArray> names;
    for (const QString& name : removing)
        names.insert(name.toUtf8());
    CStringList environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray variable(*entry);
        // The whole name before the first "=" is compared: removing FOO drops "FOO=1" but keeps
        // "FOOBAR=1".
        if (!names.contains(variable.left(variable.indexOf('='))))
            environment.append(variable);
    }
    return environment;
}

// Holds references to the caller's values, so a request must not outlive the call it is built for.
// The descriptors are borrowed too: runChild keeps owning and closing them.
struct SpawnRequest {
    const QString& program;
    const QStringList& arguments;
    const QString& cwd;
    const QStringList& removingEnvironment;
    int stdoutWrite;
    int stderrWrite;
    int stdinRead = -1; // -1: the application's standard input is inherited
};

class SpawnSetup {
public:
    SpawnSetup()
    {
        if (posix_spawn_file_actions_init(&actions) != 0)
            throw LaunchError(QStringLiteral("Could not initialize process actions."));
        // The destructor does not run for an object whose constructor throws, so the actions that
        // are already set up must be freed by hand here.
        if (posix_spawnattr_init(&attributes) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            throw LaunchError(QStringLiteral("Could not initialize process attributes."));
        }
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The child leads a new process group so that a stop reaches everything it started there;
// signals the application ignores or blocks are back to normal in it.
bool configure(SpawnSetup& setup, const SpawnRequest& request, const QByteArray& cwd)
{
    // The copies made by dup2 do not carry close-on-exec, so the child keeps its standard streams
    // while the original pipe ends close at exec. After a first failure the remaining steps are
    // skipped and the result is false.
    bool ok = posix_spawn_file_actions_adddup2(&setup.actions, request.stdoutWrite, 1) == 0
        && posix_spawn_file_actions_adddup2(&setup.actions, request.stderrWrite, 2) == 0;
    if (request.stdinRead >= 0)
        ok = ok && posix_spawn_file_actions_adddup2(&setup.actions, request.stdinRead, 0) == 0;
    if (!cwd.isEmpty())
        ok = ok && posix_spawn_file_actions_addchdir_np(&setup.actions, cwd.constData()) == 0;

    // An ignored signal stays ignored across exec and a blocked one stays blocked, so both the
    // default actions and an empty mask have to be asked for.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    // Each attribute takes effect only with its flag in setflags. Process group 0 stands for a new
    // group whose id is the child's own process id, which is why that id is enough to signal the
    // group.
    ok = ok && posix_spawnattr_setsigdefault(&setup.attributes, &defaults) == 0
        && posix_spawnattr_setsigmask(&setup.attributes, &emptyMask) == 0
        && posix_spawnattr_setpgroup(&setup.attributes, 0) == 0
        && posix_spawnattr_setflags(&setup.attributes,
                                    POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK)
            == 0;
    return ok;
}

pid_t spawnChild(const SpawnRequest& request)
{
    SpawnSetup setup;
    const QByteArray cwd = request.cwd.toUtf8();
    if (!configure(setup, request, cwd))
        throw LaunchError(QStringLiteral("Could not create an isolated process group."));

    const QByteArray path = request.program.toUtf8();
    CStringList arguments;
    // By convention the first argument is the program itself; the caller's arguments follow it.
    arguments.append(path);
    for (const QString& argument : request.arguments)
        arguments.append(argument.toUtf8());
    CStringList environment = environmentWithout(request.removingEnvironment);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.constData(), &setup.actions, &setup.attributes, arguments.vector(),
                                  environment.vector());
    // posix_spawn returns its error number instead of setting errno, so the message is made from
    // the return value.
    if (error != 0)
        throw LaunchError(systemText(error));
    return pid;
}

// Lets the readers and the input writer give up on a pipe that a stray process holds open.
class WakeSignal {
public:
    // The byte written by raise is never read back, so the read end stays ready and one raise
    // wakes every thread that polls it, also one that starts to wait later.
    WakeSignal() : m_pipe(makePipe()) {}
    int fd() const { return m_pipe.readEnd.get(); }
    void raise() { [[maybe_unused]] auto written = ::write(m_pipe.writeEnd.get(), "x", 1); }

private:
    Pipe m_pipe;
};

// Waits until `fd` is ready for `events`; false when woken instead.
bool waitReady(int fd, short events, int wakeFd)
{
    pollfd watched[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        // A signal that interrupts the wait restarts it; another poll error counts as a wake, so
        // the caller stops instead of spinning.
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // The wake is tested first: when both are ready it wins, so a stray process that keeps
        // filling the pipe cannot hold the reader back.
        if (watched[1].revents != 0)
            return false;
        // A hang-up or an error on `fd` also counts as ready; the read or write that follows then
        // reports it.
        return true;
    }
}

// Reads `fd` to its end (or until woken), handing every chunk to `consume`.
void readToEnd(int fd, int wakeFd, const std::function<void(const char*, std::size_t)>& consume)
{
    char buffer[65536];
    while (waitReady(fd, POLLIN, wakeFd)) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero is the end of the stream, which comes once every write end is closed; a read error
        // ends the reading as well, and what was consumed so far is kept.
        if (count <= 0)
            return;
        consume(buffer, std::size_t(count));
    }
}

// Collected bytes of one stream, optionally only the tail, optionally split into lines.
class OutputCollector {
public:
    OutputCollector(std::size_t tailLimit, LineHandler onLine) : m_tailLimit(tailLimit), m_onLine(std::move(onLine)) {}

    // With a limit of 8,000,000 bytes the buffer may grow to 16,000,000 before it is cut to its
    // last 8,000,000. Between cuts it can thus hold more than the limit. The line handler runs on
    // the thread that calls this, so a slow handler delays the next read and can stall a child
    // that writes on.
    void append(const char* bytes, std::size_t count)
    {
        m_collected.append(bytes, qsizetype(count));
        // Trim in large steps so that a long flood costs linear time.
        if (m_tailLimit > 0 && std::size_t(m_collected.size()) > 2 * m_tailLimit)
            keepTail(m_collected, m_tailLimit);
        if (m_onLine)
            splitLines(bytes, count);
    }

    QByteArray take()
    {
        // append may leave up to twice the limit, so the exact cut is made here. The bytes are
        // moved out: take them once, after the last append.
        if (m_tailLimit > 0)
            keepTail(m_collected, m_tailLimit);
        return std::move(m_collected);
    }

private:
    static void keepTail(QByteArray& bytes, std::size_t limit)
    {
        if (std::size_t(bytes.size()) > limit)
            bytes.remove(0, bytes.size() - qsizetype(limit));
    }

    // With "ab" left over and the chunk "c\nd\n\ne", the handler gets "abc", "d" and an empty
    // line, and "e" waits for the next chunk. Lines are decoded only when complete, so a character
    // split between two chunks comes out whole. Text after the last line feed is not handed out,
    // but it is in the collected bytes.
    void splitLines(const char* bytes, std::size_t count)
    {
        m_line.append(bytes, qsizetype(count));
        qsizetype start = 0;
        for (qsizetype end = m_line.indexOf('\n'); end >= 0; end = m_line.indexOf('\n', start)) {
            m_onLine(QString::fromUtf8(m_line.constData() + start, end - start));
            start = end + 1;
        }
        m_line.remove(0, start);
        // Bounds the memory for a child that never writes a line feed: only the last part of such
        // a line is kept.
        keepTail(m_line, unfinishedLineBytes);
    }

    std::size_t m_tailLimit;
    LineHandler m_onLine;
    QByteArray m_collected;
    QByteArray m_line;
};

// Signals when the standard-error reader is through.
class Completion {
public:
    void done()
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }
    void waitUntil(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        // The flag covers a done() that came before the wait as well as spurious wake-ups. A
        // deadline already past returns at once.
        m_changed.wait_until(lock, deadline, [&] { return m_done; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
};

// Reads the child's standard output on the calling thread to its end, or until a process
// outside the child has held the pipe open for the grace period after the child ended.
// Returns the end of that grace period once it has begun.
std::optional<std::chrono::steady_clock::time_point>
readOutput(int fd, const CancellableProcess& process, const std::function<void(const char*, std::size_t)>& consume)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto checkInterval = std::chrono::milliseconds(50);
    std::optional<Clock::time_point> giveUpAt;
    auto nextCheck = Clock::now() + checkInterval;
    char buffer[65536];
    for (;;) {
        // Checked by the clock and not only when poll times out, because a stray process that
        // writes without pause would otherwise keep the loop from ever looking.
        if (Clock::now() >= nextCheck) {
            // The deadline is set once, when the end is first noticed: seen at 10.0 s, reading
            // stops at about 12.0 s even if data still flows.
            if (!giveUpAt && process.hasEnded())
                giveUpAt = Clock::now() + outputGraceAfterEnd;
            if (giveUpAt && Clock::now() >= *giveUpAt)
                return giveUpAt;
            nextCheck = Clock::now() + checkInterval;
        }
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, int(checkInterval.count()));
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;
        if (ready < 0)
            return giveUpAt;
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // If the pipe ends before the child's end was noticed, the result is empty and runChild
        // starts a grace period of its own.
        if (count <= 0)
            return giveUpAt;
        consume(buffer, std::size_t(count));
    }
}

// Writes all of `input` and closes the pipe; a child that stops reading only ends the write.
void writeInput(FileDescriptor& fd, const QByteArray& input, int wakeFd)
{
    // A write to a closed pipe raises SIGPIPE on this thread; blocked here, it stays pending
    // on the thread and dies with it instead of ending the application.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // The mask stays changed, so this function belongs on a thread of its own, as runChild gives
    // it.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);

    qsizetype offset = 0;
    // The descriptor is non-blocking by now, so a write takes only what fits and the waiting
    // happens in waitReady, where a wake gets through. If 65,536 of 100,000 bytes are taken, the
    // next round offers the other 34,464.
    while (offset < input.size() && waitReady(fd.get(), POLLOUT, wakeFd)) {
        const ssize_t count = ::write(fd.get(), input.constData() + offset, std::size_t(input.size() - offset));
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count < 0)
            break;
        offset += count;
    }
    // Closing is what tells the child that its input is over; it is reached after empty input, a
    // failed write and a wake too.
    fd.close();
}

// Holds references like SpawnRequest, apart from the handler, which is a copy; build it in the
// call that uses it.
struct RunRequest {
    const QString& program;
    const QStringList& arguments;
    const QString& cwd;
    std::optional<int> timeoutSeconds;
    const QStringList& removingEnvironment;
    const std::optional<QByteArray>& input;
    LineHandler onLine;
    std::size_t stdoutTailLimit = 0; // 0: keep everything
};

struct RawOutcome {
    QByteArray out;
    QByteArray err;
    int rawStatus = 0;
};

// Spawns, drains standard output on this thread and standard error on one of its own (so
// neither pipe can fill up and stall the child), waits for the child's end and reaps it.
RawOutcome runChild(const RunRequest& request, const std::shared_ptr<CancellableProcess>& process)
{
    // The pipes are made before the spawn, so a shortage of descriptors throws while there is no
    // child to clean up. They and the wake signal are declared ahead of the helper threads that
    // use them.
    Pipe out = makePipe();
    Pipe err = makePipe();
    std::optional<Pipe> in;
    if (request.input)
        in = makePipe();
    WakeSignal wake;

    if (process->isCancelled())
        throw Cancelled();
    const pid_t pid = spawnChild({request.program, request.arguments, request.cwd, request.removingEnvironment,
                                  out.writeEnd.get(), err.writeEnd.get(), in ? in->readEnd.get() : -1});
    // The child has its own copies now. An output end kept open here would hold off the end of the
    // stream for good, and the input's read end would hide that the child stopped reading.
    out.writeEnd.close();
    err.writeEnd.close();
    if (in)
        in->readEnd.close();
    process->started(pid);

    OutputCollector outCollector(request.stdoutTailLimit, request.onLine);
    // Limit 0 keeps all of standard error. Only the reader thread touches this collector until it
    // is joined, so it needs no lock.
    OutputCollector errCollector(0, {});
    Completion errDone;
    RunnerThread errReader([&] {
        readToEnd(err.readEnd.get(), wake.fd(), [&](const char* b, std::size_t n) { errCollector.append(b, n); });
        errDone.done();
    });
    std::optional<RunnerThread> writer;
    if (in)
        writer.emplace([&] { writeInput(in->writeEnd, *request.input, wake.fd()); });

    std::optional<delayedWork::Ticket> watchdog;
    if (request.timeoutSeconds) {
        // The timer holds a weak pointer, so a pending timeout does not keep the process object
        // alive after the run.
        std::weak_ptr<CancellableProcess> weakProcess = process;
        watchdog = delayedWork::schedule(std::chrono::seconds(*request.timeoutSeconds), [weakProcess] {
            if (const auto alive = weakProcess.lock())
                alive->timeOut();
        });
    }

    const auto giveUpAt = readOutput(out.readEnd.get(), *process,
                                     [&](const char* b, std::size_t n) { outCollector.append(b, n); });
    // The end of output is not the end of the child: it may close its standard output and go on
    // working.
    process->waitForEnd();
    // This has to come before the reap: an unreaped child's id cannot be given to another process,
    // so the group id still means this child's group.
    process->killGroupIfStopping();
    // Standard error shares the deadline that readOutput began, so a stray process holding both
    // pipes costs one grace period and not two.
    errDone.waitUntil(giveUpAt.value_or(std::chrono::steady_clock::now() + outputGraceAfterEnd));
    // Without the wake, a join could wait forever on a pipe that a process outside the group holds
    // open.
    wake.raise();
    errReader.join();
    if (writer)
        writer->join();
    const int rawStatus = process->reap();
    if (watchdog)
        delayedWork::cancel(*watchdog);
    // The helper threads are joined, so the collectors can be emptied here without a lock.
    return {outCollector.take(), errCollector.take(), rawStatus};
}

// A child that exits with 3 gives 3, one ended by SIGKILL gives 9, the same number as an exit with
// 9.
std::int32_t exitStatus(int rawStatus)
{
    return WIFSIGNALED(rawStatus) ? WTERMSIG(rawStatus) : WEXITSTATUS(rawStatus);
}

// Strict decoding: a stream that is not valid UTF-8 becomes an empty text.
QString strictUtf8(const QByteArray& bytes)
{
    // The flag keeps a leading byte order mark as a character of the text instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The decoder works lazily: it is the conversion to QString that decodes, so it must come
    // before hasError is asked.
    QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

AsyncGate& gate()
{
    // Made on first use and shared by every caller in the process; the language makes that first
    // use thread-safe.
    static AsyncGate shared(32);
    return shared;
}

Result launch(const QString& program, const QStringList& arguments, const QString& cwd,
              std::optional<int> timeoutSeconds, const QStringList& removingEnvironment)
{
    // Held until the function returns or throws, so waiting for the child and its grace period
    // count against the gate.
    AsyncGate::Permit permit(gate());
    const auto process = std::make_shared<CancellableProcess>();
    // No input and no line handler; tail limit 0 keeps the output uncut, so strict decoding never
    // meets a character halved by trimming.
    const RawOutcome outcome = runChild(
        {program, arguments, cwd, timeoutSeconds, removingEnvironment, std::nullopt, {}, 0}, process);
    return Result{strictUtf8(outcome.out), strictUtf8(outcome.err), exitStatus(outcome.rawStatus), false};
}

Result runCancellable(const QString& program, const QStringList& arguments, const QString& cwd, int timeoutSeconds,
                      const QStringList& removingEnvironment, const std::optional<QByteArray>& input,
                      const LineHandler& onLine, std::stop_token cancellation)
{
    if (cancellation.stop_requested())
        throw Cancelled();
    const auto process = std::make_shared<CancellableProcess>();
    // If the stop came after the check above, the callback runs right here in its constructor, and
    // runChild finds the process cancelled before it spawns.
    std::stop_callback onCancel(cancellation, [process] { process->cancel(); });
    const RawOutcome outcome = runChild(
        {program, arguments, cwd, timeoutSeconds, removingEnvironment, input, onLine, outputTailBytes}, process);
    // Tested before the result is built, so a cancelled run throws even if the child had already
    // ended or timed out, and its output is dropped.
    if (process->isCancelled())
        throw Cancelled();
    // Decoding is lenient here because the tail may begin in the middle of a character, which
    // strict decoding would answer with an empty text.
    return Result{QString::fromUtf8(outcome.out), QString::fromUtf8(outcome.err), exitStatus(outcome.rawStatus),
                  process->didTimeOut()};
}

} // namespace tavrin::Subprocess
