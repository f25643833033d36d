#pragma once

// Runs one QtKeychain job on the process's keychain thread and waits for its end: the one way
// every keychain user of the process talks to the store. Header-only, so that only the programs
// that use the keychain link QtKeychain.

#include "common/KeychainThread.h"

#include <qt6keychain/keychain.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrin {

struct KeychainOutcome {
    int error = QKeychain::NoError; // QKeychain::Error
    QString errorText;
    QByteArray data; // a read's secret
    bool finished = false; // false: the store did not answer within the patience
};

// A job of `account` that never falls back to a plain file and deletes itself when done.
template <typename JobType>
JobType* preparedKeychainJob(JobType* job, const QString& account)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Creates the job on the keychain thread, starts it and waits up to `patience` (the store may be
// showing an unlock prompt). Never call it from the keychain thread itself.
inline KeychainOutcome runKeychainJob(const std::function<QKeychain::Job*()>& makeJob,
                                      std::chrono::milliseconds patience)
{
    // Shared between the waiting caller and the job's end, which may come after the caller gave up.
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        KeychainOutcome outcome;
    };
    EventLoopThread& thread = keychainThread();
    Q_ASSERT(!thread.isCurrent());
    auto pending = std::make_shared<Pending>();
    thread.post([makeJob, pending] {
        QKeychain::Job* job = makeJob();
        QObject::connect(job, &QKeychain::Job::finished, [pending](QKeychain::Job* finished) {
            std::lock_guard lock(pending->mutex);
            pending->outcome.error = finished->error();
            pending->outcome.errorText = finished->errorString();
            if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                pending->outcome.data = reader->binaryData();
            pending->outcome.finished = true;
            pending->done.notify_all();
        });
        job->start();
    });
    std::unique_lock lock(pending->mutex);
    pending->done.wait_for(lock, patience, [&] { return pending->outcome.finished; });
    return pending->outcome;
}

} // namespace tavrin
