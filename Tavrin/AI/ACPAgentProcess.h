#pragma once

// The agent of an ACP client: a long-lived child on the shared spawn code, with pipes on its
// standard input and output, in a process group of its own, its standard error discarded.
// Its reader only reads: it hands every chunk of output to `onBytes` and calls `onEnd` once at
// end of file (the agent closed its output or died). Both handlers must return at once; the
// client parses and answers on its own threads.

#include "common/ChildProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>

namespace tavrin {

class ACPAgentProcess final {
public:
    using Clock = ChildProcess::Clock;
    using BytesHandler = std::function<void(const QByteArray&)>;
    using EndHandler = std::function<void()>;

    ACPAgentProcess() = default;
    ACPAgentProcess(const ACPAgentProcess&) = delete;
    ACPAgentProcess& operator=(const ACPAgentProcess&) = delete;
    // Releases every waiting writer, ends the agent (SIGTERM to its group, SIGKILL when it
    // lingers) and joins the reader.
    ~ACPAgentProcess() = default;

    // Starts `program` (an absolute path) with `args`. Throws ACPError (launchFailed).
    void start(const QString& program, const QStringList& args, BytesHandler onBytes, EndHandler onEnd);

    // Writes all of `bytes` as one message, never interleaved with another write. False when the
    // agent is gone, the deadline passes or a stop is requested first. A message given up
    // half-way would corrupt the stream, so the agent is ended then (its reader sees the end).
    bool write(const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop);

    // True until the agent has ended.
    bool isRunning() const { return m_child.isRunning(); }
    // False once the agent's input is closed: it is being ended, or a write broke off half-way.
    bool acceptsInput() const { return m_child.acceptsInput(); }

private:
    ChildProcess m_child;
};

} // namespace tavrin
