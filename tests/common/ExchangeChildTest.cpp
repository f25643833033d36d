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
    return QRegularExpression(u"(?:^| )"_qs + name + u"=(\\S*)"_qs).match(QString::fromUtf8(output)).captured(1);
}

} // namespace

// The exchange where the test process cannot arrange it for itself: in a child with a name
// server of its own that never answers, and in one whose environment names a key log before
// libcurl's set-up.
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
        // Lookups left behind hold a thread each: 20 exchanges at once start no more than 8,
        // and the others end at their deadline all the same.
        QTest::newRow("20 at once, 2 s each") << u"crowd"_qs << u"timedOut"_qs << 2000 + 1000 << 8 * 2;
    }
    void aSilentNameServerHoldsNeitherDeadlineNorStop()
    {
        QFETCH(QString, mode);
        QFETCH(QString, end);
        QFETCH(int, boundMs);
        QFETCH(int, mostQueries);
        // Its own user, mount and network namespaces: the name server on its own loopback, its
        // own resolv.conf, whoever runs the test.
        test::SpawnedTestChild child(u"unshare"_qs,
                                     {u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"--net"_qs, childProgram(),
                                      u"silent-name-server"_qs, mode});
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(child.waitForEnd(60000), 0);
        const QByteArray output = child.output();
        // The lookup asked the silent server, and no more lookups ran than may.
        const int queries = field(output, u"queries"_qs).toInt();
        QVERIFY2(queries >= 1 && queries <= mostQueries, output.constData());
        QCOMPARE(field(output, u"end"_qs), end);
        QVERIFY2(field(output, u"elapsed"_qs).toInt() < boundMs, output.constData());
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
