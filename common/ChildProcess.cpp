#include "common/ChildProcess.h"

#include "common/Pipe.h"
#include "common/SpawnedChild.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace tavrin {

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess()
{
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
    {
        std::lock_guard lock(m_writeMutex);
        m_input = std::move(input.writeEnd);
    }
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
        if (watched[1].revents != 0)
            return; // the owner no longer listens
        if (watched[0].revents == 0)
            continue;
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

bool ChildProcess::write(const QByteArray& bytes)
{
    std::lock_guard lock(m_writeMutex);
    if (!m_input.isOpen())
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = pipeIo::writeQuietly(m_input.get(), bytes.constData() + done,
                                                   std::size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

void ChildProcess::closeInput()
{
    std::lock_guard lock(m_writeMutex);
    m_input.close();
}

bool ChildProcess::isRunning() const
{
    return m_child && !m_child->hasEnded();
}

void ChildProcess::stop(std::chrono::milliseconds grace)
{
    closeInput();
    if (!m_child)
        return;
    if (!m_child->hasEnded()) {
        m_child->signalGroup(SIGTERM);
        m_child->waitForEnd(grace);
        // Whatever is left of the stopped group ends now.
        m_child->signalGroup(SIGKILL);
    }
    m_child->reap();
}

int ChildProcess::wait()
{
    if (!m_child)
        return -1;
    return m_child->reap().exitCode;
}

} // namespace tavrin
