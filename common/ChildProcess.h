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

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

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

    using Clock = std::chrono::steady_clock;

    // Writes all of `bytes` to the child's input; false when the child no longer reads it, the
    // deadline passes or a stop is requested first. Safe from any thread; whole writes never
    // interleave, and no lock is held while waiting for the pipe. A write given up half-way
    // would leave a torn message, so the input is then closed and the child's group gets SIGTERM.
    bool write(const QByteArray& bytes, Clock::time_point deadline = Clock::time_point::max(),
               const std::stop_token& stop = {});
    // Ends the child's input (end of file for it); a waiting write gives up first.
    void closeInput();
    // False once the input is closed.
    bool acceptsInput() const;

    // True from start() until the child has ended.
    bool isRunning() const;

    // Closes the input, sends SIGTERM to the group, SIGKILL after `grace` if the child is still
    // there, and reaps it. Blocks until then. Safe to call again.
    void stop(std::chrono::milliseconds grace = stopGrace);
    // Waits for the child to end on its own and reaps it: its exit code, or -1 when a signal
    // ended it.
    int wait();

private:
    enum class Sent { all, nothing, part };

    void readLoop(const ChunkHandler& onChunk, const EndHandler& onEnd);
    bool claimWriteTurn(Clock::time_point deadline, const std::stop_token& stop);
    void releaseWriteTurn(bool tornMessage);
    Sent writeAll(const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop);

    std::unique_ptr<SpawnedChild> m_child;
    mutable std::mutex m_writeMutex; // guards m_input, m_writing and m_closingInput; never held over I/O
    std::condition_variable_any m_writeTurn;
    bool m_writing = false; // a write owns the input
    std::atomic<bool> m_closingInput = false; // tells the write that owns the input to give up
    FileDescriptor m_input;
    FileDescriptor m_output;
    FileDescriptor m_wakeRead;
    FileDescriptor m_wakeWrite;
    std::optional<RunnerThread> m_reader;
};

} // namespace tavrin
