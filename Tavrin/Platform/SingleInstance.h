#pragma once

// The application runs at most once per bundle identifier and user: the first instance holds
// an exclusive flock on "<bundle identifier>.lock" in the support folder until its quit begins.
// A later launch finds it held, asks the running instance over the session bus to come forward,
// and ends before anything else is built. An instance also holds "<bundle identifier>.running"
// for its whole life: a launch that finds the first lock free while a quitting instance still
// holds the second waits for that instance to end (its quit-time writes done) and then runs.

#include <QString>

#include <chrono>
#include <functional>

class QObject;

namespace tavrin::SingleInstance {

enum class LockOutcome {
    holding, // this process holds the lock until it ends
    runningWithoutLock, // the lock file could not be opened or locked for another reason
    heldByAnother, // another instance holds it
};

// The running process's bundle identifier, the release identifier when it has none.
QString bundleIdentifier();
// <support folder>/<bundle identifier>.lock
QString lockFilePath();
// <support folder>/<bundle identifier>.running, held until the process ends.
QString lifeLockFilePath();
// The reopen signal: interface = release bundle identifier, member "reopen", one text
// argument, the sender's bundle identifier. Its full name is the identifier + ".reopen".
QString reopenInterface();
QString reopenMember();
QString reopenPath();

// How long a launch waits for a quitting instance to end before it runs beside it.
inline constexpr std::chrono::milliseconds quittingInstanceWait{10000};

// Creates the folder and the file (0644, close-on-exec) and asks for the lock without waiting.
// Only "would block" means another instance; any other failure runs without the lock. Holding
// it, waits up to `quittingWait` for an instance that is quitting to end.
LockOutcome tryLock(std::chrono::milliseconds quittingWait = quittingInstanceWait);

// Lets the lock go as the quit begins, so that a launch from now on runs (once this process
// has ended) instead of asking it to come forward.
void release();

// tryLock(); when another instance holds the lock, logs the second launch, posts the reopen
// signal, waits for the log and ends the process with status 0. Needs a QCoreApplication.
void enforce();

// Posts the reopen signal for this bundle identifier; returns once the bus has it.
void postReopen();

// Calls `onReopen` on `context`'s thread for every reopen signal of this bundle identifier,
// for as long as `context` lives. False when the session bus cannot be reached.
bool listenForReopen(QObject* context, std::function<void()> onReopen);

} // namespace tavrin::SingleInstance
