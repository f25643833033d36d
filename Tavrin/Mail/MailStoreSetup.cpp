/*
 * Puts together the setup the application runs with: file places, password lookup and a factory
 * for network connections. The ordinary values are filled in first. Then testServer checks the
 * bundle identifier and two environment variables, and only when all of them fit does its endpoint
 * replace the factory and switch the network on.
 */
#include "Tavrin/Mail/MailStoreSetup.h"

#include "MailKit/ImapNetworkTransport.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/Mail/MailPaths.h"

#include "common/BoundedRead.h"
#include "common/Locations.h"

#include <QProcessEnvironment>
#include <QSslCertificate>

namespace tavrin {

namespace {

// 64 shifted left by 10 is 65,536, the limit handed to readAll for the authority file.
constexpr qint64 authorityCap = qint64(64) << 10;

// The flows of the test bundle read a test server, never an account at Google; every other
// build, and a test bundle without both variables, knows only Google's server.
std::optional<mail::ImapNetworkTransport::Endpoint> testServer(const QProcessEnvironment& environment)
{
    const std::optional<QString> bundle = locations::bundleIdentifier();
    if (!bundle || !bundle->endsWith(QStringLiteral(".rovivotest")))
        return std::nullopt;
    bool number = false;
    const ushort port = environment.value(QStringLiteral("TAVRIN_TEST_IMAP")).toUShort(&number);
    // A missing variable, text that is no number, or "70000" fails the conversion to ushort. "0"
    // converts well and needs the second test.
    if (!number || port == 0)
        return std::nullopt;
    const std::optional<QByteArray> pem = files::readAll(environment.value(QStringLiteral("TAVRIN_TEST_IMAP_CA")),
                                                         authorityCap);
    // A file that can't be read and one without a certificate both end as an empty list, so one
    // check covers them.
    const QList<QSslCertificate> authorities = pem ? QSslCertificate::fromData(*pem) : QList<QSslCertificate>();
    if (authorities.isEmpty())
        return std::nullopt;
    mail::ImapNetworkTransport::Endpoint endpoint;
    endpoint.host = QStringLiteral("localhost");
    endpoint.port = port;
    endpoint.extraAuthorities = authorities;
    return endpoint;
}

} // namespace

MailStoreSetup MailStoreSetup::standard()
{
    MailStoreSetup setup;
    setup.cacheDir = MailPaths::headerCacheDir();
    setup.logPath = MailPaths::defaultLogPath();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the exact value "1" switches the network off; an unset variable reads as an empty
    // string and leaves it on.
    setup.networkAllowed = environment.value(QStringLiteral("WIBBELT_BRIDGE")) != QStringLiteral("1");
    setup.password = [](const QString& konto) { return MailKeychain::read(konto); };
    setup.connect = [] { return std::make_unique<mail::ImapNetworkTransport>(std::chrono::seconds(60)); };
    if (const std::optional<mail::ImapNetworkTransport::Endpoint> test = testServer(environment)) {
        // Has to follow the general rule above, since it overrides a WIBBELT_BRIDGE of "1" for the
        // test server.
        setup.networkAllowed = true;
        setup.connect = [endpoint = *test] {
            return std::make_unique<mail::ImapNetworkTransport>(std::chrono::seconds(10), endpoint);
        };
    }
    return setup;
}

} // namespace tavrin
