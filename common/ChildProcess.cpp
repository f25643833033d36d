/*
 * Connects one child to its owner through three pipes: input, output and a wake pipe that ends the
 * reader thread. Writers from several threads take turns through m_writing. The turn, not the
 * mutex, keeps m_input open while bytes go out. closeInput() raises m_closingInput and waits for
 * the turn to end before it closes the descriptor. stop() builds on that, then signals and reaps
 * the child.
 */
#include "common/ChildProcess.h"

#include "common/Pipe.h"
#include "common/SpawnedChild.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace tavrin {

namespace {

// How often a write waiting for a full pipe looks at its stop request and at closeInput().
constexpr std::chrono::milliseconds writeCheckInterval{20};

// Rounds up, so that a last fraction of a millisecond still sleeps instead of spinning: 7.2 ms
// left gives 8, 300 ms gives 20, a deadline already past gives 0.
int pollMilliseconds(ChildProcess::Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ChildProcess::Clock::now());
    return int(std::clamp(left, std::chrono::milliseconds(0), writeCheckInterval).count());
}

} // namespace

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess()
{
    // The order matters: the child ends first, then the wake byte frees the reader even if another
    // process still holds the output pipe open, and only then can the join return. Callbacks run
    // on the reader thread, so none of them may destroy this object.
    stop();
    if (m_wakeWrite.isOpen()) {
        [[maybe_unused]] const auto written = ::write(m_wakeWrite.get(), "x", 1);
    }
    m_reader.reset(); // joins
}

void ChildProcess::start(const ProcessRequest& request, ChunkHandler onChunk, EndHandler onEnd)
{
    Pipe input = Pipe::make();
    Pipe output = Pipe::make();
    Pipe wake = Pipe::make();
    m_child = std::make_unique<SpawnedChild>(request,
                                             SpawnedChild::Streams{input.readEnd.get(), output.writeEnd.get(), -1});
    pipeIo::makeNonBlocking(input.writeEnd.get()); // our end only: a write waits in poll()
    {
        std::lock_guard lock(m_writeMutex);
        m_input = std::move(input.writeEnd);
    }
    // The reader uses these descriptors without a lock, so they are in place before its thread
    // starts.
    m_output = std::move(output.readEnd);
    m_wakeRead = std::move(wake.readEnd);
    m_wakeWrite = std::move(wake.writeEnd);
    m_reader.emplace([this, onChunk = std::move(onChunk), onEnd = std::move(onEnd)] { readLoop(onChunk, onEnd); });
}

void ChildProcess::readLoop(const ChunkHandler& onChunk, const EndHandler& onEnd)
{
    char chunk[65536];
    for (;;) {
        pollfd watched[2] = {{m_output.get(), POLLIN, 0}, {m_wakeRead.get(), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Checked before the output: chunks still in the pipe are dropped and onEnd is not called.
        if (watched[1].revents != 0)
            return; // the owner no longer listens
        if (watched[0].revents == 0)
            continue;
        // Also reached on a bare hang-up, where read() returns 0 and so ends the loop; output
        // still buffered comes out first.
        const ssize_t count = ::read(m_output.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        if (onChunk)
            onChunk(QByteArray(chunk, qsizetype(count)));
    }
    if (onEnd)
        onEnd();
}

bool ChildProcess::write(const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop)
{
    if (!claimWriteTurn(deadline, stop))
        return false;
    const Sent sent = writeAll(bytes, deadline, stop); // the turn keeps m_input open
    // Only a part-sent message costs the child its input. After Sent::nothing the pipe stays
    // usable and a later write may succeed.
    releaseWriteTurn(sent == Sent::part);
    return sent == Sent::all;
}

bool ChildProcess::claimWriteTurn(Clock::time_point deadline, const std::stop_token& stop)
{
    std::unique_lock lock(m_writeMutex);
    // Closing also satisfies the wait, so queued writers leave at once; the next line then turns
    // them away.
    const bool free = m_writeTurn.wait_until(lock, stop, deadline, [&] { return !m_writing || m_closingInput; });
    if (!free || !m_input.isOpen() || m_closingInput || stop.stop_requested())
        return false;
    m_writing = true;
    return true;
}

void ChildProcess::releaseWriteTurn(bool tornMessage)
{
    {
        std::lock_guard lock(m_writeMutex);
        m_writing = false;
        if (tornMessage)
            m_input.close();
        // Writers and closeInput() wait on the same condition, so waking just one could pick the
        // wrong one.
        m_writeTurn.notify_all();
    }
    if (tornMessage && m_child)
        m_child->signalGroup(SIGTERM);
}

ChildProcess::Sent ChildProcess::writeAll(const QByteArray& bytes, Clock::time_point deadline,
                                          const std::stop_token& stop)
{
    const int fd = m_input.get();
    qsizetype done = 0;
    // With 100000 bytes and room for 65536, the first pass sends 65536, the next meets EAGAIN and
    // polls. Giving up there returns Sent::part.
    while (done < bytes.size() && !m_closingInput && !stop.stop_requested() && Clock::now() < deadline) {
        const ssize_t count = pipeIo::writeQuietly(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (count > 0) {
            done += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break; // EPIPE: the child no longer reads
        pollfd watched{fd, POLLOUT, 0};
        if (::poll(&watched, 1, pollMilliseconds(deadline)) < 0 && errno != EINTR)
            break;
        if ((watched.revents & (POLLERR | POLLHUP)) != 0)
            break;
    }
    if (done == bytes.size())
        return Sent::all;
    return done == 0 ? Sent::nothing : Sent::part;
}

void ChildProcess::closeInput()
{
    std::unique_lock lock(m_writeMutex);
    // Set before waiting and never cleared, so no new write can claim the turn once the current
    // one ends.
    m_closingInput = true;
    m_writeTurn.notify_all();
    m_writeTurn.wait(lock, [&] { return !m_writing; }); // the write gives up within writeCheckInterval
    m_input.close();
}

bool ChildProcess::acceptsInput() const
{
    std::lock_guard lock(m_writeMutex);
    return m_input.isOpen() && !m_closingInput;
}

bool ChildProcess::isRunning() const
{
    return m_child && !m_child->hasEnded();
}

void ChildProcess::stop(std::chrono::milliseconds grace)
{
    // Comes first so that a write in progress lets go, and so that the child sees end of file
    // before any signal.
    closeInput();
    if (!m_child)
        return;
    if (!m_child->hasEnded()) {
        m_child->signalGroup(SIGTERM);
        m_child->waitForEnd(grace);
        // Whatever is left of the stopped group ends now.
        m_child->signalGroup(SIGKILL);
    }
    // Comes after the signals, because the system may give a reaped process's id to another
    // process.
    m_child->reap();
}

int ChildProcess::wait()
{
    // Does not close the input: a child that reads until end of file needs closeInput() first.
    if (!m_child)
        return -1;
    return m_child->reap().exitCode;
}

} // namespace tavrin
