#pragma once

// A long-lived agent child with pipes on its standard input and output, in a process group
// of its own, its standard error discarded. A reader thread hands every chunk of output to
// `onBytes` and calls `onEnd` once at end of file (the agent closed its output or died).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrin {

class CancellableProcess;

class ACPAgentProcess {
public:
    using BytesHandler = std::function<void(const QByteArray&)>;
    using EndHandler = std::function<void()>;

    ACPAgentProcess() = default;
    ACPAgentProcess(const ACPAgentProcess&) = delete;
    ACPAgentProcess& operator=(const ACPAgentProcess&) = delete;
    // Ends the agent (SIGTERM to its group, SIGKILL when it lingers) and joins the reader.
    ~ACPAgentProcess();

    // Starts `program` (an absolute path) with `args`. Returns an error text, empty on success.
    QString start(const QString& program, const QStringList& args, BytesHandler onBytes, EndHandler onEnd);

    // Writes all of `bytes` to the agent's standard input; false when the agent is gone.
    bool write(const QByteArray& bytes);

    // True until the agent has ended.
    bool isRunning() const;

private:
    void readLoop(BytesHandler onBytes, EndHandler onEnd);
    void terminate();

    std::shared_ptr<CancellableProcess> m_child; // signals go to its group until it is reaped
    std::mutex m_writeMutex; // guards m_inputFd and whole-message writes
    int m_inputFd = -1;
    int m_outputFd = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_reader;
};

} // namespace tavrin
