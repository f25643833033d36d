#include "Tavrin/Platform/SecretServiceKeychain.h"

#include "common/EventLoopThread.h"

#include <qt6keychain/keychain.h>

#include <condition_variable>
#include <mutex>

namespace tavrin {

namespace {

// Shared between the waiting caller and the job's completion, which may come after the caller
// gave up waiting.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    int error = 0;
    QString errorText;
    QByteArray data;
    bool finished = false;
};

template <typename JobType>
JobType* prepared(JobType* job, const KeychainItem& item)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(item.account);
    return job;
}

// The one thread every keychain job of the process runs on.
EventLoopThread& keychainThread()
{
    static EventLoopThread thread(QStringLiteral("keychain"));
    return thread;
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds patience) : m_patience(patience)
{
}

SecretServiceKeychain::Outcome SecretServiceKeychain::run(const std::function<QKeychain::Job*()>& makeJob)
{
    EventLoopThread& thread = keychainThread();
    Q_ASSERT(!thread.isCurrent());
    auto pending = std::make_shared<Pending>();
    thread.post([makeJob, pending] {
        QKeychain::Job* job = makeJob();
        QObject::connect(job, &QKeychain::Job::finished, [pending](QKeychain::Job* finished) {
            std::lock_guard lock(pending->mutex);
            pending->error = finished->error();
            pending->errorText = finished->errorString();
            if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                pending->data = reader->binaryData();
            pending->finished = true;
            pending->done.notify_all();
        });
        job->start();
    });
    std::unique_lock lock(pending->mutex);
    pending->done.wait_for(lock, m_patience, [&] { return pending->finished; });
    return {pending->error, pending->errorText, pending->data, pending->finished};
}

KeychainLookup SecretServiceKeychain::read(const KeychainItem& item)
{
    const Outcome outcome = run([item] { return prepared(new QKeychain::ReadPasswordJob(item.service), item); });
    if (!outcome.finished)
        return {std::nullopt, QStringLiteral("The keychain did not answer in time.")};
    if (outcome.error == QKeychain::EntryNotFound)
        return {};
    if (outcome.error != QKeychain::NoError)
        return {std::nullopt, outcome.errorText};
    return {outcome.data, {}};
}

KeychainResult SecretServiceKeychain::write(const KeychainItem& item, const QByteArray& value)
{
    const Outcome outcome = run([item, value] {
        auto* job = prepared(new QKeychain::WritePasswordJob(item.service), item);
        job->setBinaryData(value);
        return job;
    });
    if (!outcome.finished)
        return KeychainResult::failure(QStringLiteral("The keychain did not answer in time."));
    if (outcome.error != QKeychain::NoError)
        return KeychainResult::failure(outcome.errorText);
    return KeychainResult::success();
}

KeychainResult SecretServiceKeychain::remove(const KeychainItem& item)
{
    const Outcome outcome = run([item] { return prepared(new QKeychain::DeletePasswordJob(item.service), item); });
    if (!outcome.finished)
        return KeychainResult::failure(QStringLiteral("The keychain did not answer in time."));
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        return KeychainResult::failure(outcome.errorText);
    return KeychainResult::success();
}

} // namespace tavrin
