#include "Tavrin/Platform/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QMetaObject>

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

} // namespace

SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds patience)
    : m_patience(patience)
{
    m_thread.setObjectName(QStringLiteral("keychain"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

SecretServiceKeychain::~SecretServiceKeychain()
{
    m_thread.quit();
    m_thread.wait();
}

SecretServiceKeychain::Outcome SecretServiceKeychain::run(const std::function<QKeychain::Job*()>& makeJob)
{
    Q_ASSERT(QThread::currentThread() != &m_thread);
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(m_context, [makeJob, pending] {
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
    const Outcome outcome = run([item] {
        return prepared(new QKeychain::ReadPasswordJob(item.service), item);
    });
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
    const Outcome outcome = run([item] {
        return prepared(new QKeychain::DeletePasswordJob(item.service), item);
    });
    if (!outcome.finished)
        return KeychainResult::failure(QStringLiteral("The keychain did not answer in time."));
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        return KeychainResult::failure(outcome.errorText);
    return KeychainResult::success();
}

} // namespace tavrin
