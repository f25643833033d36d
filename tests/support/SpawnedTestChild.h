#pragma once

// A child process a test starts beside the program's threads, through the program's own spawn
// code (common/ChildProcess.h) rather than QProcess: QProcess starts its child with
// clone(CLONE_VM) on the calling thread's stack, after which ThreadSanitizer loses what that
// thread hands to pool threads and reports races that are none (see TestEnv.cpp). Its standard
// output is kept as raw bytes; its error output is discarded. The child is stopped when the
// object goes.

#include "common/ChildProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace tavrin::test {

class SpawnedTestChild final {
public:
    // Starts `program` (an absolute path, or a name looked up on PATH) in `folder` (empty: the
    // test's own); empty failure() when it started.
    SpawnedTestChild(const QString& program, const QStringList& arguments, const QString& folder = {});
    ~SpawnedTestChild();
    SpawnedTestChild(const SpawnedTestChild&) = delete;
    SpawnedTestChild& operator=(const SpawnedTestChild&) = delete;

    const QString& failure() const { return m_failure; }
    // Waits until the output holds `text`, the output ends or `timeoutMs` pass; whether it holds it.
    bool waitForOutput(const QByteArray& text, int timeoutMs);
    // Waits for the end of the output and of the child: its exit code, -1 when it did not start
    // or a signal ended it, or when the output did not end within `timeoutMs`.
    int waitForEnd(int timeoutMs);
    // What the child printed so far.
    QByteArray output() const;

private:
    QString m_failure;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QByteArray m_output;
    bool m_outputEnded = false;
    // Last, so that it goes first: its reader thread, which fills the fields above, is joined then.
    ChildProcess m_child;
};

} // namespace tavrin::test
