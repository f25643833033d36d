/*
 * Runs each credential operation as a QtKeychain job on the keychain thread while the calling
 * thread blocks for the answer. The read, write and remove methods hand run() a small factory for
 * their job; run() posts it, waits on a shared Pending record and returns that record. The method
 * then turns the record's error code into a value, an absence or a KitStorageError. Calls must
 * come from a thread other than the keychain thread.
 */
#include "QuillonKit/SecretServiceCredentials.h"

#include "QuillonKit/KitStorageError.h"
#include "common/KeychainThread.h"

#include <qt6keychain/keychain.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrin::quillon {

namespace {

// Shared between the waiting caller and the job's end, which may come after the caller gave up.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    int error = QKeychain::NoError;
    QString errorText;
    QByteArray data;
    // Tells a real answer from a spurious wakeup or a timeout. The error field cannot, since it
    // already starts as NoError.
    bool finished = false;
};

template <typename JobType>
JobType* prepared(JobType* job, const QString& account)
{
    // The job deletes itself once it has ended, so its results have to be copied out while its
    // finished signal is being handled.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

std::shared_ptr<Pending> run(const std::function<QKeychain::Job*()>& makeJob, std::chrono::milliseconds patience)
{
    EventLoopThread& thread = keychainThread();
    // Waiting on the keychain thread would block the very loop that has to start the job, and the
    // call could only time out.
    Q_ASSERT(!thread.isCurrent());
    auto pending = std::make_shared<Pending>();
    thread.post([makeJob, pending] {
        QKeychain::Job* job = makeJob();
        QObject::connect(job, &QKeychain::Job::finished, [pending](QKeychain::Job* finished) {
            std::lock_guard lock(pending->mutex);
            pending->error = finished->error();
            pending->errorText = finished->errorString();
            // Only a read job carries data. For a write or a delete the cast gives null and the
            // array stays empty.
            if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                pending->data = reader->binaryData();
            pending->finished = true;
            pending->done.notify_all();
        });
        job->start();
    });
    std::unique_lock lock(pending->mutex);
    // The predicate is tested before the first wait, so an answer that came before this thread
    // took the lock is not missed. Giving up does not cancel the job: a write that timed out here
    // may still take effect later.
    if (!pending->done.wait_for(lock, patience, [&] { return pending->finished; }))
        throw KitStorageError(QStringLiteral("The keychain did not answer in time."));
    // Nothing writes to the record after finished is set, so callers read it without the lock.
    return pending;
}

[[noreturn]] void fail(const char* what, const QString& account, const Pending& outcome)
{
    throw KitStorageError(
        QStringLiteral("Keychain %1 of %2 failed: %3").arg(QString::fromLatin1(what), account, outcome.errorText));
}

} // namespace

SecretServiceCredentials::SecretServiceCredentials(std::chrono::milliseconds patience) : m_patience(patience)
{
}

QString SecretServiceCredentials::serviceName()
{
    return QStringLiteral("QuillonKit");
}

std::optional<QByteArray> SecretServiceCredentials::read(const QString& account)
{
    const auto outcome = run([account] { return prepared(new QKeychain::ReadPasswordJob(serviceName()), account); },
                             m_patience);
    // Tested before the general check, which would otherwise turn a missing item into an
    // exception.
    if (outcome->error == QKeychain::EntryNotFound)
        return std::nullopt;
    if (outcome->error != QKeychain::NoError)
        fail("read", account, *outcome);
    return outcome->data;
}

void SecretServiceCredentials::write(const QString& account, const QByteArray& secret)
{
    // The lambda owns copies of both arguments, because it runs on the other thread and may do so
    // after this call has thrown.
    const auto outcome = run(
        [account, secret] {
            auto* job = prepared(new QKeychain::WritePasswordJob(serviceName()), account);
            job->setBinaryData(secret);
            return job;
        },
        m_patience);
    if (outcome->error != QKeychain::NoError)
        fail("write", account, *outcome);
}

void SecretServiceCredentials::remove(const QString& account)
{
    const auto outcome = run([account] { return prepared(new QKeychain::DeletePasswordJob(serviceName()), account); },
                             m_patience);
    if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)
        fail("removal", account, *outcome);
}

} // namespace tavrin::quillon
