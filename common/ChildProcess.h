#pragma once

// A long-lived child (an agent speaking over its standard streams), started by the same spawn
// code as every other child: the leader of a process group of its own, with pipes on its
// standard input and output and its error output discarded. A reader thread hands every chunk
// of output to a callback and calls the end callback once at end of file (the child closed its
// output or died), unless the owner has stopped listening by then.

#include "common/FileDescriptor.h"
#include "common/ProcessRequest.h"
#include "common/RunnerThread.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tavrin {

class SpawnedChild;

class ChildProcess final {
public:
    using ChunkHandler = std::function<void(const QByteArray& chunk)>;
    using EndHandler = std::function<void()>;

    // Between the SIGTERM of stop() and the SIGKILL that follows.
    static constexpr std::chrono::seconds stopGrace{5};

    ChildProcess();
    // Stops the child (stop()) and joins the reader.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the request's program, arguments, folder and environment changes (its input,
    // time-out, callbacks and stop token are not used here). Once only. Throws LaunchError.
    void start(const ProcessRequest& request, ChunkHandler onChunk, EndHandler onEnd);

    // Writes all of `bytes` to the child's input; false when the child no longer reads it.
    // Safe from any thread; whole writes never interleave.
    bool write(const QByteArray& bytes);
    // Ends the child's input (end of file for it).
    void closeInput();

    // True from start() until the child has ended.
    bool isRunning() const;

    // Closes the input, sends SIGTERM to the group, SIGKILL after `grace` if the child is still
    // there, and reaps it. Blocks until then. Safe to call again.
    void stop(std::chrono::milliseconds grace = stopGrace);
    // Waits for the child to end on its own and reaps it: its exit code, or -1 when a signal
    // ended it.
    int wait();

private:
    void readLoop(const ChunkHandler& onChunk, const EndHandler& onEnd);

    std::unique_ptr<SpawnedChild> m_child;
    std::mutex m_writeMutex; // guards m_input and whole writes
    FileDescriptor m_input;
    FileDescriptor m_output;
    FileDescriptor m_wakeRead;
    FileDescriptor m_wakeWrite;
    std::optional<RunnerThread> m_reader;
};

} // namespace tavrin
