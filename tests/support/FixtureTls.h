#pragma once

// The TLS of the test servers: a certificate for "localhost" (tests/fixtures/imap/server.pem)
// under the fixtures' own authority (imap/ca.pem).

#include <QSslConfiguration>

namespace tavrin::test {

// A server's configuration with that certificate and its key.
QSslConfiguration fixtureServerTls();
// The authority that signed it.
QSslCertificate fixtureAuthority();

// Trusts the fixtures' authority as the program's own default, for as long as it lives.
class TrustedFixtureAuthority final {
public:
    TrustedFixtureAuthority();
    ~TrustedFixtureAuthority();
    TrustedFixtureAuthority(const TrustedFixtureAuthority&) = delete;
    TrustedFixtureAuthority& operator=(const TrustedFixtureAuthority&) = delete;

private:
    QSslConfiguration m_before;
};

} // namespace tavrin::test
