#pragma once

// Another process that holds an exclusive flock on a file or folder, as a second program of the
// user's holding a lock of this one's would, and what a locking call does meanwhile.

#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>

namespace tavrin::test {

// Starts `holder` as a child that holds an exclusive flock on `path` until its standard input
// ends; true once it holds it.
bool holdUntilInputEnds(QProcess& holder, const QString& path);

struct AttemptWhileHeld {
    bool held = false; // the child took the lock before the attempt began
    bool ended = false; // the attempt ended while the lock was still held
    QString said; // what the attempt answered: its refusal, or empty
    std::chrono::milliseconds took{0};
};

// Runs `attempt` on a thread of its own while a child holds `lockPath`. The child lets go once
// the attempt has ended or `limit` has passed, so that an attempt waiting without end ends too
// and the test can say so.
AttemptWhileHeld attemptWhileHeld(const QString& lockPath, const std::function<QString()>& attempt,
                                  std::chrono::milliseconds limit);

} // namespace tavrin::test
