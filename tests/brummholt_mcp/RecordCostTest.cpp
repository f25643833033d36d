// Repositories whose `.wibbelt` costs a parser far more than its bytes, listed by the built
// server: what the process holds at its peak stays near what it holds for a portfolio of good
// records, and the good record beside them is still listed.

#include "tests/support/ProcessMemory.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// A repository named `name` below `root` whose record is `record`.
void makeRepository(const QString& root, const QString& name, const QByteArray& record)
{
    QVERIFY(QDir().mkpath(root + u'/' + name + QStringLiteral("/.git")));
    test::writeFile(root + u'/' + name + QStringLiteral("/.wibbelt"), record);
}

// A member holding `count` zeros: two bytes, and one part, each.
QByteArray zeros(qsizetype count)
{
    QByteArray list;
    list.reserve(count * 2 + 32);
    list += "{\"kept\":[0";
    for (qsizetype i = 1; i < count; ++i)
        list += ",0";
    list += "]}";
    return list;
}

struct Listed {
    QString text; // the answer to list_projects, empty when none came
    qint64 peak = 0; // the server's VmHWM once it answered
};

// list_projects asked of the built server on `root`.
Listed listProjects(const QString& root)
{
    QProcess server;
    server.start(test::buildDir() + QStringLiteral("/brummholt_mcp/brummholt-mcp"), {QStringLiteral("--root"), root});
    if (!server.waitForStarted(10000))
        return {};
    server.write("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"list_projects\","
                 "\"arguments\":{}}}\n");
    Listed listed;
    while (!server.canReadLine())
        if (!server.waitForReadyRead(60000))
            return {};
    const QJsonObject answer = QJsonDocument::fromJson(server.readLine()).object();
    listed.text =
        answer.value("result").toObject().value("content").toArray().at(0).toObject().value("text").toString();
    listed.peak = test::peakResidentBytesOf(server.processId());
    server.closeWriteChannel();
    server.waitForFinished(30000);
    return listed;
}

} // namespace

class RecordCostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCostlyRecordDoesNotRaiseTheServersPeak_data()
    {
        QTest::addColumn<QByteArray>("record");
        // 31 MiB, as a repository can hold: past the bytes any record the program writes runs to.
        QTest::newRow("31 MiB of members") << zeros(qsizetype(31) << 19);
        // Within those bytes, but two million parts: a parser's cost grows with each.
        QTest::newRow("two million parts in under 4 MiB") << zeros(2'000'000);
    }
    void aCostlyRecordDoesNotRaiseTheServersPeak()
    {
        QFETCH(QByteArray, record);
        const QByteArray good = "{\"scoring\":{\"impact\":7},\"report\":{\"re_entry_action\":\"Ship it\"}}";
        QTemporaryDir plain(test::homeDir() + QStringLiteral("/plain-XXXXXX"));
        makeRepository(plain.path(), QStringLiteral("atlas"), good);
        QTemporaryDir costly(test::homeDir() + QStringLiteral("/costly-XXXXXX"));
        makeRepository(costly.path(), QStringLiteral("atlas"), good);
        makeRepository(costly.path(), QStringLiteral("heavy"), record);

        const Listed usual = listProjects(plain.path());
        QVERIFY2(usual.text.contains(QStringLiteral("atlas")), qPrintable(usual.text));
        QVERIFY(usual.peak > 0);
        const Listed listed = listProjects(costly.path());
        // Reading the bytes it refuses may cost their size, no more.
        const qint64 grown = listed.peak - usual.peak;
        QVERIFY2(grown < qint64(12) << 20,
                 qPrintable(QStringLiteral("%1 MB more than %2 MB").arg(grown >> 20).arg(usual.peak >> 20)));
        QVERIFY2(listed.text.contains(QStringLiteral("atlas")), qPrintable(listed.text));
        QVERIFY2(!listed.text.contains(QStringLiteral("heavy")), qPrintable(listed.text));
    }
};

TAVRIN_TEST(RecordCostTest)

#include "RecordCostTest.moc"
