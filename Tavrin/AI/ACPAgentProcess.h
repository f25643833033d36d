#pragma once

// A long-lived agent child with pipes on its standard input and output, in a process group
// of its own, its standard error discarded. A reader only reads: it hands every chunk of
// output to `onBytes` and calls `onEnd` once at end of file (the agent closed its output or
// died). Both handlers must return at once; the owner parses and answers on its own threads.
//
// Writes never block without bound: each waits for its turn and for the pipe only until its
// deadline or stop request, and all of them give up as soon as the process is being ended.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

namespace tavrin {

class CancellableProcess;
class RunnerThread;

class ACPAgentProcess final {
public:
    using Clock = std::chrono::steady_clock;
    using BytesHandler = std::function<void(const QByteArray&)>;
    using EndHandler = std::function<void()>;

    ACPAgentProcess();
    ACPAgentProcess(const ACPAgentProcess&) = delete;
    ACPAgentProcess& operator=(const ACPAgentProcess&) = delete;
    // Releases every waiting writer, ends the agent (SIGTERM to its group, SIGKILL when it
    // lingers) and joins the reader; no handler is called once it has begun.
    ~ACPAgentProcess();

    // Starts `program` (an absolute path) with `args`. Returns an error text, empty on success.
    QString start(const QString& program, const QStringList& args, BytesHandler onBytes, EndHandler onEnd);

    // Writes all of `bytes` as one message, never interleaved with another write. False when the
    // agent is gone, the deadline passes or a stop is requested first. A message given up
    // half-way would corrupt the stream, so the agent is ended then (its reader sees the end).
    bool write(const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop);

    // True until the agent has ended.
    bool isRunning() const;
    // False once the agent's input is closed: it is being ended, or a write broke off half-way.
    bool acceptsInput() const;

private:
    enum class Sent { all, nothing, part };

    void readLoop(const BytesHandler& onBytes, const EndHandler& onEnd);
    bool claimWriteTurn(Clock::time_point deadline, const std::stop_token& stop);
    void releaseWriteTurn(bool brokeStream);
    Sent writeAll(int fd, const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop);
    void wakeEveryone();
    void endAgent();

    std::shared_ptr<CancellableProcess> m_child; // signals go to its group until it is reaped
    mutable std::mutex m_mutex; // guards the write turn, m_inputFd and m_closing; never held over I/O
    std::condition_variable_any m_turnChanged;
    bool m_writing = false;
    bool m_closing = false;
    int m_inputFd = -1;
    int m_outputFd = -1;
    int m_wakeRead = -1; // readable once the process is being ended
    int m_wakeWrite = -1;
    std::unique_ptr<RunnerThread> m_reader;
};

} // namespace tavrin
