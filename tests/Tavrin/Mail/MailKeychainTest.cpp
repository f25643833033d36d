/*
 * Checks that mail passwords are written, replaced, read and removed under the right service name,
 * and that malformed account keys are refused. MailKeychain writes through the installed Keychain
 * layer into a running Secret Service, and secretsFor() looks into the same store with a separate
 * program, so a mistake shared by write and read would still show. The service runs once for all
 * tests and items stay in it between them, so the tests that store something use different account
 * keys. The bundle identifier is global state that decides the service name; cleanup() clears it
 * after each test.
 */
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/Platform/SecretServiceKeychain.h"
#include "common/Locations.h"
#include "tests/support/SecretServiceSession.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QtTest>

using namespace tavrin;

namespace {

// What secret-tool finds in the store for the service and account (the attributes the keychain
// layer names them by), one per item; the layer keeps the bytes in Base64.
QStringList secretsFor(const QString& service, const QString& account)
{
    // Ends the whole run if the tool has not finished within ten seconds: an empty list would
    // otherwise pass for "no item", which some tests expect.
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"), service,
                QStringLiteral("user"), account});
    if (!tool.waitForFinished(10000))
        qFatal("secret-tool did not answer");
    QStringList secrets;
    // The prefix "secret = " is nine characters long, so mid(9) is the Base64 text. An item
    // without such a line adds nothing to the list.
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("secret = ")))
            secrets << QString::fromUtf8(QByteArray::fromBase64(line.mid(9).toLatin1()));
    return secrets;
}

} // namespace

// App passwords in the real Secret Service, looked at from outside with secret-tool.
class MailKeychainTest : public QObject {
    Q_OBJECT
    test::SecretServiceSession m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // The service must be up before the layer that talks to it is installed; cleanupTestCase()
        // goes the other way round.
        m_service.start();
        Keychain::install(std::make_shared<SecretServiceKeychain>());
    }
    void cleanupTestCase()
    {
        Keychain::install(nullptr);
        locations::setBundleIdentifier(std::nullopt);
        m_service.stop();
    }
    // Runs after a failed test too, so an identifier set halfway through one cannot leak into the
    // next.
    void cleanup() { locations::setBundleIdentifier(std::nullopt); }

    void serviceNames_data()
    {
        QTest::addColumn<std::optional<QString>>("bundle");
        QTest::addColumn<QString>("service");
        QTest::newRow("release") << std::optional<QString>(locations::releaseBundleIdentifier())
                                 << locations::releaseBundleIdentifier() + ".mail";
        QTest::newRow("other") << std::optional<QString>("org.example.Other") << QString("org.example.Other.mail");
        // Without a bundle the name is built on the release identifier, but with ".unbundled" in
        // between, so it differs from the release's own service.
        QTest::newRow("none") << std::optional<QString>() << locations::releaseBundleIdentifier() + ".unbundled.mail";
    }
    void serviceNames()
    {
        QFETCH(std::optional<QString>, bundle);
        QFETCH(QString, service);
        QCOMPARE(MailKeychain::service(bundle), service);
    }

    void aSecondWriteReplacesTheOne()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        const QString service = MailKeychain::service(locations::releaseBundleIdentifier());
        QVERIFY(MailKeychain::write(QStringLiteral("abcd efgh ijkl mnop"), QStringLiteral("0a1f")));
        QVERIFY(MailKeychain::write(QStringLiteral("qrst uvwx yzab cdef"), QStringLiteral("0a1f")));
        QCOMPARE(MailKeychain::read(QStringLiteral("0a1f")), std::optional<QString>("qrst uvwx yzab cdef"));
        // read() gives one value even if two items exist. The list from outside has one entry only
        // if the second write replaced the first.
        QCOMPARE(secretsFor(service, QStringLiteral("0a1f")), QStringList({"qrst uvwx yzab cdef"}));
        QVERIFY(!test::SecretServiceSession::homeHoldsInClear("qrst uvwx yzab cdef"));

        MailKeychain::remove(QStringLiteral("0a1f"));
        QVERIFY(!MailKeychain::read(QStringLiteral("0a1f")));
        // Looked at from outside as well, so the item is really gone and not merely unread.
        QVERIFY(secretsFor(service, QStringLiteral("0a1f")).isEmpty());
    }

    // A process without a bundle identifier keeps its own items apart from the application's.
    void anUnbundledProcessSeesOnlyItsOwn()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        QVERIFY(MailKeychain::write(QStringLiteral("bundled"), QStringLiteral("beef")));
        locations::setBundleIdentifier(std::nullopt);
        // The same key was just written under the release's name, so finding nothing here shows
        // that the service name parts the two.
        QVERIFY(!MailKeychain::read(QStringLiteral("beef")));
        QVERIFY(MailKeychain::write(QStringLiteral("unbundled"), QStringLiteral("beef")));
        QCOMPARE(secretsFor(MailKeychain::service(std::nullopt), QStringLiteral("beef")), QStringList({"unbundled"}));
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        // Writing and reading without a bundle left the application's item as it was.
        QCOMPARE(MailKeychain::read(QStringLiteral("beef")), std::optional<QString>("bundled"));
    }

    void bytesThatAreNoUtf8ReadAsNoPassword()
    {
        // The key is a well-formed one, so item() has a value to dereference.
        const KeychainItem item = *MailKeychain::item(QStringLiteral("c0de"));
        // Goes through the layer below, since MailKeychain::write() takes text. The byte 0xff
        // occurs in no valid UTF-8, so the stored item cannot be decoded.
        QVERIFY(Keychain::shared()->write(item, QByteArray("\xff\xfe\x80", 3)).ok());
        QVERIFY(!MailKeychain::read(QStringLiteral("c0de")));
    }

    // A key from a damaged configuration never names an item: not another program's, not a
    // path-like name.
    void aKeyThatIsNoPlainOneIsRefused_data()
    {
        QTest::addColumn<QString>("konto");
        QTest::newRow("empty") << QString();
        QTest::newRow("upper case") << QString("A1B2");
        QTest::newRow("path") << QString("../a1");
        QTest::newRow("too long") << QString("a1b2c");
        // Four characters like the valid keys, so the length alone does not decide; the blank
        // does.
        QTest::newRow("blank") << QString("a1b ");
    }
    void aKeyThatIsNoPlainOneIsRefused()
    {
        QFETCH(QString, konto);
        QVERIFY(!MailKeychain::item(konto));
        QVERIFY(!MailKeychain::write(QStringLiteral("refused"), konto));
        QVERIFY(!MailKeychain::read(konto));
        // Asks the store itself, as a write that reported failure could still have left an item
        // behind.
        QVERIFY(secretsFor(MailKeychain::service(locations::bundleIdentifier()), konto).isEmpty());
    }
};

TAVRIN_TEST(MailKeychainTest)
#include "MailKeychainTest.moc"
