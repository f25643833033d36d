/*
 * Loads the fixtures' PEM files to build a server's TLS configuration, and swaps the process-wide
 * default configuration for the length of a scope.
 */
#include "tests/support/FixtureTls.h"

#include "tests/support/TestEnv.h"

#include <QSslKey>

namespace tavrin::test {

QSslConfiguration fixtureServerTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(fixturePath(QStringLiteral("imap/server.pem")))));
    tls.setPrivateKey(QSslKey(readFile(fixturePath(QStringLiteral("imap/server.key"))), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

QSslCertificate fixtureAuthority()
{
    return QSslCertificate(readFile(fixturePath(QStringLiteral("imap/ca.pem"))));
}

TrustedFixtureAuthority::TrustedFixtureAuthority() : m_before(QSslConfiguration::defaultConfiguration())
{
    // The authority goes into a copy, so m_before stays as the destructor needs it.
    QSslConfiguration trusting = m_before;
    trusting.addCaCertificate(fixtureAuthority());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

// Puts back the whole saved default, dropping changes made meanwhile; nested scopes must therefore
// end in reverse order.
TrustedFixtureAuthority::~TrustedFixtureAuthority()
{
    QSslConfiguration::setDefaultConfiguration(m_before);
}

} // namespace tavrin::test
