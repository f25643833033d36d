/*
 * Carries out each credential operation as a keychain job and maps its outcome to the
 * KitCredentials contract. Each method passes a job factory and the patience to runKeychainJob,
 * sends the outcome through answered() to rule out a timeout, and only then looks at the error
 * code.
 */
#include "QuillonKit/Storage/SecretServiceCredentials.h"

#include "QuillonKit/Storage/KitStorageError.h"
#include "common/KeychainJob.h"

namespace tavrin::quillon {

namespace {

KeychainOutcome answered(KeychainOutcome outcome)
{
    // An unfinished outcome has no meaningful error or data, so this check comes before any other
    // use of it.
    if (!outcome.finished)
        throw KitStorageError(QStringLiteral("The keychain did not answer in time."));
    return outcome;
}

[[noreturn]] void fail(const char* what, const QString& account, const KeychainOutcome& outcome)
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
    const KeychainOutcome outcome = answered(runKeychainJob(
        [account] { return preparedKeychainJob(new QKeychain::ReadPasswordJob(serviceName()), account); }, m_patience));
    // A missing item is an ordinary answer here and has to be sorted out before the check that
    // throws.
    if (outcome.error == QKeychain::EntryNotFound)
        return std::nullopt;
    if (outcome.error != QKeychain::NoError)
        fail("read", account, outcome);
    return outcome.data;
}

void SecretServiceCredentials::write(const QString& account, const QByteArray& secret)
{
    // The account and the secret are captured by value, so the factory does not depend on the
    // caller's references.
    const KeychainOutcome outcome = answered(runKeychainJob(
        [account, secret] {
            auto* job = preparedKeychainJob(new QKeychain::WritePasswordJob(serviceName()), account);
            job->setBinaryData(secret);
            return job;
        },
        m_patience));
    if (outcome.error != QKeychain::NoError)
        fail("write", account, outcome);
}

void SecretServiceCredentials::remove(const QString& account)
{
    const KeychainOutcome outcome = answered(runKeychainJob(
        [account] { return preparedKeychainJob(new QKeychain::DeletePasswordJob(serviceName()), account); },
        m_patience));
    // A missing item passes as success, so removing the same account twice does not throw.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        fail("removal", account, outcome);
}

} // namespace tavrin::quillon
