/*
 * Has flock run a child that holds the lock, runs the attempt on a second thread against a time
 * limit, then frees the lock and collects the answer.
 */
#include "tests/support/HeldLock.h"

#include <QElapsedTimer>

#include <future>

namespace tavrin::test {

bool holdUntilInputEnds(QProcess& holder, const QString& path)
{
    holder.start(QStringLiteral("flock"),
                 {path, QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; read line")});
    return holder.waitForStarted(20000) && holder.waitForReadyRead(20000) && holder.readAllStandardOutput() == "held\n";
}

AttemptWhileHeld attemptWhileHeld(const QString& lockPath, const std::function<QString()>& attempt,
                                  std::chrono::milliseconds limit)
{
    AttemptWhileHeld outcome;
    QProcess holder;
    outcome.held = holdUntilInputEnds(holder, lockPath);
    if (!outcome.held)
        return outcome;
    QElapsedTimer clock;
    clock.start();
    std::future<QString> running = std::async(std::launch::async, attempt);
    outcome.ended = running.wait_for(limit) == std::future_status::ready;
    outcome.took = std::chrono::milliseconds(clock.elapsed());
    // Must come before get(): an attempt still waiting for the lock returns only after the child's
    // read has met the end of its input.
    holder.closeWriteChannel();
    holder.waitForFinished(20000);
    outcome.said = running.get();
    return outcome;
}

} // namespace tavrin::test
