/*
 * Reads, writes and deletes keychain entries by building one QtKeychain job per call and waiting
 * for its outcome. The three methods judge the outcome in the same order: first whether the job
 * finished within m_patience, then its error code. The code is looked at only after a finished
 * job.
 */
#include "Tavrin/Platform/SecretServiceKeychain.h"

#include "common/KeychainJob.h"

namespace tavrin {

SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds patience) : m_patience(patience)
{
}

KeychainLookup SecretServiceKeychain::read(const KeychainItem& item)
{
    // The item is captured by value, so the job's factory does not lean on the caller's reference.
    const KeychainOutcome outcome = runKeychainJob(
        [item] { return preparedKeychainJob(new QKeychain::ReadPasswordJob(item.service), item.account); }, m_patience);
    if (!outcome.finished)
        return {std::nullopt, QStringLiteral("The keychain did not answer in time.")};
    // A missing entry is an ordinary answer: no value and no error text, unlike a failure.
    if (outcome.error == QKeychain::EntryNotFound)
        return {};
    if (outcome.error != QKeychain::NoError)
        return {std::nullopt, outcome.errorText};
    return {outcome.data, {}};
}

KeychainResult SecretServiceKeychain::write(const KeychainItem& item, const QByteArray& value)
{
    const KeychainOutcome outcome = runKeychainJob(
        [item, value] {
            auto* job = preparedKeychainJob(new QKeychain::WritePasswordJob(item.service), item.account);
            // Stored as binary, so the bytes need not be valid text.
            job->setBinaryData(value);
            return job;
        },
        m_patience);
    if (!outcome.finished)
        return KeychainResult::failure(QStringLiteral("The keychain did not answer in time."));
    if (outcome.error != QKeychain::NoError)
        return KeychainResult::failure(outcome.errorText);
    return KeychainResult::success();
}

KeychainResult SecretServiceKeychain::remove(const KeychainItem& item)
{
    const KeychainOutcome outcome = runKeychainJob(
        [item] { return preparedKeychainJob(new QKeychain::DeletePasswordJob(item.service), item.account); },
        m_patience);
    if (!outcome.finished)
        return KeychainResult::failure(QStringLiteral("The keychain did not answer in time."));
    // Removing an entry that is not there succeeds, so a repeated remove does no harm.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        return KeychainResult::failure(outcome.errorText);
    return KeychainResult::success();
}

} // namespace tavrin
