/*
 * Runs the stop and filter calls of Abraeumer against a fake docker, so the tests can check the
 * exact command line that would be sent. A FakeDocker object links the fake into a temporary
 * folder and points to it through environment variables. Abraeumer is then called, and the log
 * written into the same folder shows what was run. The variables belong to the whole process, so
 * the object has to outlive the calls it serves. The snapshot test needs no docker, as it filters
 * lists held in memory.
 */
#include "Tavrin/Doorman/Abraeumer.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// A tool folder holding only the fake docker, and its log of calls.
class FakeDocker final {
public:
    // The status reaches the fake through the environment: with 0 a stop counts as done, with 1 as
    // failed. Two live objects would overwrite each other's variables, and the first one destroyed
    // would clear them for both.
    explicit FakeDocker(int status)
    {
        QFile::link(test::fixturePath(QStringLiteral("bin/docker")), m_tools.filePath(QStringLiteral("docker")));
        qputenv("TAVRIN_TOOL_PATH", m_tools.path().toUtf8());
        qputenv("FAKE_TOOL_LOG", m_tools.filePath(QStringLiteral("calls.log")).toUtf8());
        qputenv("FAKE_DOCKER_STATUS", QByteArray::number(status));
    }
    ~FakeDocker()
    {
        qunsetenv("TAVRIN_TOOL_PATH");
        qunsetenv("FAKE_TOOL_LOG");
        qunsetenv("FAKE_DOCKER_STATUS");
    }
    // Removes the link in the temporary folder, not the fixture it points to.
    void uninstall() const { QFile::remove(m_tools.filePath(QStringLiteral("docker"))); }
    // A log that cannot be opened reads as no calls, which is what a test sees when docker was
    // never run.
    QStringList calls() const
    {
        QFile log(m_tools.filePath(QStringLiteral("calls.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_tools;
};

// Only the id varies; the project path is fixed at "/p", which the snapshot test relies on.
Abraeumer::Container containerWithId(const QString& id)
{
    return {id, QStringLiteral("web"), QStringLiteral("/p"), QStringLiteral("p")};
}

} // namespace

class AbraeumerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stopContainers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("stopped") << 0 << true;
        QTest::newRow("docker fails") << 1 << false;
    }
    void stopContainers()
    {
        QFETCH(int, status);
        QFETCH(bool, stopped);
        const FakeDocker docker(status);
        // An id can never read as an option.
        QCOMPARE(Abraeumer::stop({containerWithId(QStringLiteral("abc123")), containerWithId(QStringLiteral("-f"))}),
                 stopped);
        // Both ids go into one call in the order given, and the "--" before them makes "-f" an
        // operand. The log is compared in the failing row too, so a failed stop must not lead to a
        // second call.
        QCOMPARE(docker.calls(), QStringList{QStringLiteral("stop -- abc123 -f")});
    }

    void nothingToStopOrNoDocker()
    {
        const FakeDocker docker(0);
        // An empty list gives false although the fake would report success; the log check below
        // shows that docker was not run for it.
        QVERIFY(!Abraeumer::stop(std::vector<Abraeumer::Container>{}));
        docker.uninstall();
        QVERIFY(!Abraeumer::stop({containerWithId(QStringLiteral("abc123"))}));
        QVERIFY(docker.calls().isEmpty());
        // No simulator tool on this machine: the shutdown reports failure.
        QVERIFY(!Abraeumer::shutdown({QStringLiteral("UDID-1"), QStringLiteral("iPhone"), std::nullopt}));
    }

    void snapshotFiltersByProjectPath()
    {
        Abraeumer::Snapshot snapshot;
        snapshot.servers = {{1, QStringLiteral("a"), {}, QStringLiteral("/p"), QStringLiteral("p")},
                            {2, QStringLiteral("b"), {}, QStringLiteral("/p/sub"), QStringLiteral("sub")},
                            {3, QStringLiteral("c"), {}, QStringLiteral("/p"), QStringLiteral("p")}};
        snapshot.containers = {containerWithId(QStringLiteral("x")),
                               {QStringLiteral("y"), {}, QStringLiteral("/q"), {}}};
        // Paths are compared whole: the server in "/p/sub" does not count for "/p", so two of the
        // three remain, in their old order with pid 3 last.
        QCOMPARE(snapshot.serversIn(QStringLiteral("/p")).size(), 2U);
        QCOMPARE(snapshot.serversIn(QStringLiteral("/p")).back().pid, qint64(3));
        QCOMPARE(snapshot.containersIn(QStringLiteral("/q")).front().id, QStringLiteral("y"));
        QVERIFY(snapshot.containersIn(QStringLiteral("/p/sub")).empty());
    }
};

TAVRIN_TEST(AbraeumerTest)
#include "AbraeumerTest.moc"
