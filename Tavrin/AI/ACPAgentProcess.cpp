#include "Tavrin/AI/ACPAgentProcess.h"

#include "common/CancellableProcess.h"
#include "common/RunnerThread.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tavrin {

namespace {

// How often a writer waiting for a full pipe looks at its stop request.
constexpr int stopCheckMilliseconds = 20;

// Writing to an agent that has gone must fail with EPIPE, not end the application.
void ignoreSigpipeOnce()
{
    static const bool done = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

bool makePipe(int fds[2])
{
    return ::pipe2(fds, O_CLOEXEC) == 0;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int pollMilliseconds(ACPAgentProcess::Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ACPAgentProcess::Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, stopCheckMilliseconds));
}

} // namespace

ACPAgentProcess::ACPAgentProcess() = default;

ACPAgentProcess::~ACPAgentProcess()
{
    wakeEveryone();
    {
        std::unique_lock lock(m_mutex);
        m_turnChanged.wait(lock, [&] { return !m_writing; }); // the writer leaves at the wake-up
        closeFd(m_inputFd);
    }
    m_reader.reset();
    endAgent();
    closeFd(m_outputFd);
    closeFd(m_wakeRead);
    closeFd(m_wakeWrite);
}

QString ACPAgentProcess::start(const QString& program, const QStringList& args, BytesHandler onBytes, EndHandler onEnd)
{
    ignoreSigpipeOnce();
    int input[2], output[2], wake[2];
    if (!makePipe(input))
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!makePipe(output) || !makePipe(wake)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(input[0]);
        ::close(input[1]);
        return reason;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    sigset_t defaults, emptyMask;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigemptyset(&emptyMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &emptyMask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const QString& arg : args)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, storage.front().constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(output[1]);
    if (rc != 0) {
        ::close(input[1]);
        ::close(output[0]);
        ::close(wake[0]);
        ::close(wake[1]);
        return QString::fromLocal8Bit(std::strerror(rc));
    }

    // Our end only: a writer waits in poll(), where it can see a stop request or the wake-up.
    ::fcntl(input[1], F_SETFL, ::fcntl(input[1], F_GETFL) | O_NONBLOCK);
    m_child = std::make_shared<CancellableProcess>();
    m_child->started(pid);
    {
        std::lock_guard lock(m_mutex);
        m_inputFd = input[1];
    }
    m_outputFd = output[0];
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    try {
        m_reader = std::make_unique<RunnerThread>(
            [this, onBytes = std::move(onBytes), onEnd = std::move(onEnd)] { readLoop(onBytes, onEnd); });
    } catch (const std::system_error& error) {
        endAgent();
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

void ACPAgentProcess::readLoop(const BytesHandler& onBytes, const EndHandler& onEnd)
{
    char chunk[65536];
    for (;;) {
        pollfd fds[2] = {{m_outputFd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents != 0)
            return; // shutting down: the owner no longer listens
        if (fds[0].revents == 0)
            continue;
        const ssize_t got = ::read(m_outputFd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        onBytes(QByteArray(chunk, static_cast<qsizetype>(got)));
    }
    onEnd();
}

bool ACPAgentProcess::write(const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop)
{
    if (!claimWriteTurn(deadline, stop))
        return false;
    const Sent sent = writeAll(m_inputFd, bytes, deadline, stop); // the turn keeps m_inputFd open
    releaseWriteTurn(sent == Sent::part);
    return sent == Sent::all;
}

bool ACPAgentProcess::claimWriteTurn(Clock::time_point deadline, const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    const bool free = m_turnChanged.wait_until(lock, stop, deadline, [&] { return m_closing || !m_writing; });
    if (!free || m_closing || m_inputFd < 0 || stop.stop_requested())
        return false;
    m_writing = true;
    return true;
}

void ACPAgentProcess::releaseWriteTurn(bool brokeStream)
{
    {
        std::lock_guard lock(m_mutex);
        m_writing = false;
        if (brokeStream)
            closeFd(m_inputFd);
        m_turnChanged.notify_all();
    }
    if (brokeStream && m_child)
        m_child->stop();
}

ACPAgentProcess::Sent ACPAgentProcess::writeAll(int fd, const QByteArray& bytes, Clock::time_point deadline,
                                                const std::stop_token& stop)
{
    qsizetype done = 0;
    while (done < bytes.size() && !stop.stop_requested() && Clock::now() < deadline) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote > 0) {
            done += wrote;
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break; // EPIPE: the agent has gone
        pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, pollMilliseconds(deadline)) < 0 && errno != EINTR)
            break;
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP)) != 0)
            break;
    }
    if (done == bytes.size())
        return Sent::all;
    return done == 0 ? Sent::nothing : Sent::part;
}

bool ACPAgentProcess::isRunning() const
{
    return m_child && !m_child->hasEnded();
}

bool ACPAgentProcess::acceptsInput() const
{
    std::lock_guard lock(m_mutex);
    return m_inputFd >= 0 && !m_closing;
}

void ACPAgentProcess::wakeEveryone()
{
    std::lock_guard lock(m_mutex);
    m_closing = true;
    m_turnChanged.notify_all();
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        (void)!::write(m_wakeWrite, &byte, 1);
    }
}

// Asks the agent's group to end (SIGKILL follows 5 s later) and reaps it.
void ACPAgentProcess::endAgent()
{
    if (!m_child)
        return;
    if (!m_child->hasEnded())
        m_child->stop();
    m_child->waitForEnd();
    m_child->reap();
}

} // namespace tavrin
