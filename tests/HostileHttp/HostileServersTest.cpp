#include "tests/support/HostileHttpServer.h"
#include "tests/support/SpawnedTestChild.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <vector>

using namespace tavrin;

namespace {

// A client of the one server exchange as the child runs it: the cap on its answers, and the
// deadline it gives an exchange.
struct ClientCase {
    QString name;
    qint64 cap;
    int deadlineMs;
    bool saysFailure; // a failure in its own words; the link reader keeps the head of a page
};

const std::vector<ClientCase>& clientCases()
{
    static const std::vector<ClientCase> cases{
        {u"kit"_qs, qint64(8) << 20, 10000, true},
        {u"ideas"_qs, qint64(1) << 20, 60000, true},
        {u"graph-sync"_qs, qint64(32) << 20, 60000, true},
        {u"links"_qs, 2000000, 10000, false},
        {u"cloudflare"_qs, qint64(16) << 20, 30000, true},
        {u"ai"_qs, qint64(8) << 20, 10000, true},
        {u"phone"_qs, qint64(16) << 20, 30000, true},
        {u"trmnl"_qs, qint64(64) << 10, 15000, true},
        // The real brummholt-mcp in a process of its own, which the child starts: its words
        // are its error output and its exit status.
        {u"mcp-scan"_qs, qint64(16) << 20, 30000, true},
    };
    return cases;
}

QString clientProgram()
{
    return test::buildDir() + u"/tests/HostileHttp/Client/hostile-http-client"_qs;
}

// Empty when the child's client ended in time, in its own words and within its memory; else why not.
QString faultOf(const ClientCase& client, test::SpawnedTestChild& child)
{
    if (!child.failure().isEmpty())
        return child.failure();
    static const QRegularExpression report(u"^elapsed=(\\d+) said=(.*)$"_qs);
    // The wait is generous; the child's own clock says how long the client took.
    const int code = child.waitForEnd(client.deadlineMs + 60000);
    const QString output = QString::fromUtf8(child.output()).trimmed();
    if (code != 0)
        return u"ended with "_qs + QString::number(code) + u": "_qs + output;
    const QRegularExpressionMatch match = report.match(output);
    if (!match.hasMatch() || match.captured(1).toInt() > client.deadlineMs + 1000)
        return output;
    // What ran out of its address space passed the limit, whatever it made of that.
    if (match.captured(2).startsWith(u"out of memory"_qs))
        return output;
    if (client.saysFailure && !(match.captured(2).startsWith(u"failed: "_qs) && match.captured(2).size() > 12))
        return output;
    return {};
}

} // namespace

// Every client of the one server exchange, each in a child with a memory limit of its own
// (its baseline, twice its cap and 64 MiB), against each hostile answer of a loopback server:
// it ends within its deadline and a second with its own words, and never passes the limit (it
// would die of it). The clients of one answer run at once.
class HostileServersTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::HostileHttpServer> m_server;

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<test::HostileHttpServer>();
        QVERIFY2(m_server->port() != 0, qPrintable(m_server->error()));
    }

    void everyClientEndsInTimeAndWithinItsMemory_data()
    {
        QTest::addColumn<QString>("answer");
        for (const QString& answer : test::HostileHttpServer::answers())
            QTest::newRow(qPrintable(answer)) << answer;
    }
    void everyClientEndsInTimeAndWithinItsMemory()
    {
        QFETCH(QString, answer);
        const QUrl warmUp = m_server->base(u"small"_qs);
        std::vector<std::unique_ptr<test::SpawnedTestChild>> children;
        for (const ClientCase& client : clientCases())
            children.push_back(
                std::make_unique<test::SpawnedTestChild>(clientProgram(),
                                                         QStringList{client.name, m_server->base(answer).toString(),
                                                                     warmUp.toString(), QString::number(client.cap)}));
        // Every client's fault is named, not only the first one's.
        QStringList faults;
        for (size_t i = 0; i < children.size(); ++i) {
            const QString fault = faultOf(clientCases()[i], *children[i]);
            if (!fault.isEmpty())
                faults << clientCases()[i].name + u" against "_qs + answer + u": "_qs + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_qs)));
    }
};

TAVRIN_TEST(HostileServersTest)
#include "HostileServersTest.moc"
