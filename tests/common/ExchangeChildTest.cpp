#include "tests/support/FixtureTls.h"
#include "tests/support/HttpStub.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SpawnedTestChild.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

QString childProgram()
{
    return test::buildDir() + u"/tests/common/ExchangeChild/exchange-child"_qs;
}

// The value of `name=` in the child's line; empty when it is not there.
QString field(const QByteArray& output, const QString& name)
{
    return QRegularExpression(u"(?:^|\\s)"_qs + name + u"=(\\S*)"_qs).match(QString::fromUtf8(output)).captured(1);
}

// What the child printed, run with `arguments` in its own user, mount and network namespaces: a
// name server on its own loopback, its own resolv.conf and hosts file, addresses of its own,
// whoever runs the test. `failure` says why when it did not start or end well.
QByteArray outputInOwnNetwork(const QStringList& arguments, QString& failure)
{
    test::SpawnedTestChild child(
        u"unshare"_qs,
        QStringList{u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"--net"_qs, childProgram()} + arguments);
    failure = child.failure();
    if (failure.isEmpty())
        if (const int code = child.waitForEnd(120000); code != 0)
            failure = u"The child ended with %1: "_qs.arg(code) + QString::fromUtf8(child.output());
    return child.output();
}

} // namespace

// The exchange where the test process cannot arrange it for itself: in a child with a name
// server of its own that never answers or answers once, in one whose loopback holds public
// addresses of its own, and in one whose environment names a key log before libcurl's set-up.
class ExchangeChildTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The deadline and the stop hold from the first step, the name's lookup too: the system's
    // lookup would wait for the silent server's time-outs (10 s) before the exchange ended.
    void aSilentNameServerHoldsNeitherDeadlineNorStop_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<int>("mostQueries");
        // Each lookup asks for both address kinds at once; the next ask comes after 5 s.
        QTest::newRow("a deadline of 2 s") << u"deadline"_qs << u"timedOut"_qs << 2000 + 1000 << 2;
        QTest::newRow("a stop asked at 1 s") << u"stop"_qs << u"cancelled"_qs << 1000 + 1000 << 2;
        // Lookups left behind hold a thread each: 20 exchanges of one name at once wait for its
        // one lookup, and all end at their deadline.
        QTest::newRow("20 at once, 2 s each") << u"crowd"_qs << u"timedOut"_qs << 2000 + 1000 << 2;
    }
    void aSilentNameServerHoldsNeitherDeadlineNorStop()
    {
        QFETCH(QString, mode);
        QFETCH(QString, end);
        QFETCH(int, boundMs);
        QFETCH(int, mostQueries);
        QString failure;
        const QByteArray output = outputInOwnNetwork({u"silent-name-server"_qs, mode}, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The lookup asked the silent server, and no more lookups ran than may.
        const int queries = field(output, u"queries"_qs).toInt();
        QVERIFY2(queries >= 1 && queries <= mostQueries, output.constData());
        QCOMPARE(field(output, u"end"_qs), end);
        QVERIFY2(field(output, u"elapsed"_qs).toInt() < boundMs, output.constData());
    }

    // Links from outside whose names a silent name server holds take no place of a lookup the
    // user's own services need: a name of the hosts file is found at once beside them.
    void heldLookupsOfLinksLeaveTheServicesTheirPlaces()
    {
        QString failure;
        const QByteArray output = outputInOwnNetwork({u"silent-name-server"_qs, u"held"_qs}, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(field(output, u"held"_qs) == u"8"_qs, output.constData());
        QVERIFY2(field(output, u"status"_qs) == u"200"_qs, output.constData());
    }

    // The exchange connects to the addresses its own lookup found: a name server that answered
    // once and then fell silent is not asked again (that second lookup would outlast the deadline).
    void theNameIsLookedUpOnce()
    {
        QString failure;
        const QByteArray output = outputInOwnNetwork({u"name-server-once"_qs}, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(field(output, u"status"_qs) == u"200"_qs, output.constData());
        const int queries = field(output, u"queries"_qs).toInt();
        QVERIFY2(queries >= 1 && queries <= 2, output.constData()); // one lookup: both address kinds
    }

    // A link from outside, or a hop of its redirects, to an address of this computer's own
    // interfaces is not read, public as the address is, and the log says why; the page there
    // sees no request. A stand-in allowed at the same address reads the page, so it is there.
    void aLinkToAnAddressOfThisComputerIsNotRead()
    {
        QString failure;
        const QByteArray output = outputInOwnNetwork({u"own-addresses"_qs}, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(field(output, u"control"_qs) == u"read"_qs, output.constData());
        for (int link = 0; link < 5; ++link) {
            QVERIFY2(field(output, u"link%1"_qs.arg(link)) == u"unread"_qs, output.constData());
            QVERIFY2(field(output, u"redirect%1"_qs.arg(link)) == u"unread"_qs, output.constData());
        }
        QVERIFY2(field(output, u"reached"_qs) == u"0"_qs, output.constData());
        const QString said = QString::fromUtf8(output);
        for (const QString& address :
             {u"93.184.216.34"_qs, u"2606:4700:4700::1111"_qs, u"::ffff:93.184.216.34"_qs, u"2002:5db8:d822::1"_qs}) {
            const QString words = address
                + u" is an address of this computer, and a link from outside is read only from a public address."_qs;
            QVERIFY2(said.count(words) >= 2, qPrintable(address + u"\n"_qs + said));
        }
    }

    // A key log named in the program's environment gets none of the exchange's secrets: the
    // program drops the variable at its start, for the children it starts too.
    void theSessionSecretsAreWrittenNowhere()
    {
        test::HttpStub server(QHostAddress::LocalHost, 0, test::fixtureServerTls());
        QVERIFY(server.port() != 0);
        server.route("/a", {200, "{}", {}, 0});
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString log = folder.filePath(u"keys.log"_qs);
        const test::ScopedVariable keyLog("SSLKEYLOGFILE", log.toUtf8());
        test::SpawnedTestChild child(
            childProgram(),
            {u"key-log"_qs, u"https://localhost:%1/a"_qs.arg(server.port()), test::fixturePath(u"imap/ca.pem"_qs)});
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(child.waitForEnd(60000), 0);
        const QByteArray output = child.output();
        QCOMPARE(field(output, u"status"_qs), u"200"_qs);
        QVERIFY2(!QFileInfo::exists(log), test::readFile(log).constData());
        QCOMPARE(field(output, u"variable"_qs), u"unset"_qs);
    }
};

TAVRIN_TEST(ExchangeChildTest)
#include "ExchangeChildTest.moc"
