/*
 * Checks how IP addresses are sorted into public ones and kinds that a link must not reach, and
 * how that sorting becomes a refusal for an address and port. The first test is driven by a table:
 * Qt Test calls the _data slot to fill the rows, then runs the slot of the same name for each row
 * and compares the text that notPublic returns. The second builds one refusal with a single
 * exception and puts several peers to it.
 */
#include "common/PublicAddress.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Which addresses a link from outside may be read from, by what each address is.
class PublicAddressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressesAreToldByWhatTheyAre_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("what");
        // Stays null, since a public address has no kind to report. QString compares null and
        // empty as equal, so either answer passes.
        const QString isPublic;
        const QString loopback = u"a loopback address"_qs;
        const QString privateUse = u"a private address"_qs;
        const QString linkLocal = u"a link-local address"_qs;
        const QString unspecified = u"an unspecified address"_qs;
        QTest::newRow("public IPv4") << u"93.184.216.34"_qs << isPublic;
        QTest::newRow("beside 172.16/12") << u"172.32.0.1"_qs << isPublic;
        QTest::newRow("beside 100.64/10") << u"100.128.0.1"_qs << isPublic;
        QTest::newRow("public IPv6") << u"2606:4700:4700::1111"_qs << isPublic;
        QTest::newRow("public mapped") << u"::ffff:8.8.8.8"_qs << isPublic;
        QTest::newRow("loopback") << u"127.0.0.1"_qs << loopback;
        QTest::newRow("other loopback") << u"127.200.1.1"_qs << loopback;
        QTest::newRow("10/8") << u"10.1.2.3"_qs << privateUse;
        QTest::newRow("172.16/12") << u"172.31.255.254"_qs << privateUse;
        QTest::newRow("192.168/16") << u"192.168.178.1"_qs << privateUse;
        QTest::newRow("shared 100.64/10") << u"100.64.0.1"_qs << privateUse;
        QTest::newRow("link-local") << u"169.254.169.254"_qs << linkLocal;
        QTest::newRow("unspecified") << u"0.0.0.0"_qs << unspecified;
        QTest::newRow("this network") << u"0.1.2.3"_qs << unspecified;
        QTest::newRow("multicast") << u"239.1.1.1"_qs << u"a multicast address"_qs;
        // This address also lies in 240/4, yet the expected answer is broadcast, so the narrower
        // case has to win.
        QTest::newRow("broadcast") << u"255.255.255.255"_qs << u"a broadcast address"_qs;
        QTest::newRow("IPv6 loopback") << u"::1"_qs << loopback;
        QTest::newRow("IPv6 unspecified") << u"::"_qs << unspecified;
        QTest::newRow("IPv6 link-local") << u"fe80::1"_qs << linkLocal;
        QTest::newRow("unique local") << u"fd00::1"_qs << privateUse;
        QTest::newRow("mapped loopback") << u"::ffff:127.0.0.1"_qs << loopback;
        QTest::newRow("mapped private") << u"::ffff:192.168.0.1"_qs << privateUse;
        QTest::newRow("NAT64 private") << u"64:ff9b::a00:1"_qs << privateUse;
        QTest::newRow("6to4 loopback") << u"2002:7f00:1::"_qs << loopback;
        const QString reserved = u"a reserved address"_qs;
        QTest::newRow("192.0.0/24") << u"192.0.0.8"_qs << reserved;
        QTest::newRow("192.0.2/24") << u"192.0.2.1"_qs << reserved;
        QTest::newRow("198.18/15") << u"198.19.255.1"_qs << reserved;
        QTest::newRow("198.51.100/24") << u"198.51.100.7"_qs << reserved;
        QTest::newRow("203.0.113/24") << u"203.0.113.9"_qs << reserved;
        QTest::newRow("240/4") << u"250.1.2.3"_qs << reserved;
        QTest::newRow("6to4 relays 192.88.99/24") << u"192.88.99.1"_qs << reserved;
        QTest::newRow("beside 192.88.99/24") << u"192.88.98.1"_qs << isPublic;
        QTest::newRow("IPv4-compatible ::/96") << u"::93.184.216.34"_qs << reserved;
        QTest::newRow("site-local fec0::/10") << u"fec0::1"_qs << privateUse;
        QTest::newRow("documentation 2001:db8::/32") << u"2001:db8::1"_qs << reserved;
        QTest::newRow("IPv4-translated") << u"::ffff:0:93.184.216.34"_qs << reserved;
        QTest::newRow("local NAT64 64:ff9b:1::/48") << u"64:ff9b:1::5db8:d822"_qs << privateUse;
        // 5db8:d822 is 93.184.216.34. The same digits under 64:ff9b:1:: in the row above count as
        // private, so there the prefix decides.
        QTest::newRow("public NAT64") << u"64:ff9b::5db8:d822"_qs << isPublic;
    }
    void addressesAreToldByWhatTheyAre()
    {
        QFETCH(QString, address);
        QFETCH(QString, what);
        const QHostAddress parsed(address);
        // A mistyped address in the table parses to null and stops here, instead of looking like a
        // wrong classification.
        QVERIFY(!parsed.isNull());
        QCOMPARE(publicAddress::notPublic(parsed), what);
    }

    // A stand-in server named by its address and port is reached; its neighbours are not.
    void onlyTheNamedStandInIsReached()
    {
        // Address and port must both match the exception: 8080 passes in plain and IPv4-mapped
        // form, while 8081 on the same host is refused.
        const publicAddress::PeerRefusal refusal = publicAddress::onlyPublic({{QHostAddress(u"127.0.0.1"_qs), 8080}});
        QCOMPARE(refusal(QHostAddress(u"127.0.0.1"_qs), 8080), QString());
        QCOMPARE(refusal(QHostAddress(u"::ffff:127.0.0.1"_qs), 8080), QString());
        QCOMPARE(refusal(QHostAddress(u"127.0.0.1"_qs), 8081),
                 u"127.0.0.1 is a loopback address, and a link from outside is read only from a public address."_qs);
        QCOMPARE(refusal(QHostAddress(u"93.184.216.34"_qs), 80), QString());
    }
};

TAVRIN_TEST(PublicAddressTest)

#include "PublicAddressTest.moc"
