// A request line far past the server's cap, sent to the built server in an address space that
// could not hold it.

#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace tavrin;

namespace {

QByteArray ping(int id)
{
    return "{\"jsonrpc\":\"2.0\",\"id\":" + QByteArray::number(id) + ",\"method\":\"ping\"}\n";
}

QJsonObject answerTo(int id)
{
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", QJsonObject()}};
}

} // namespace

class RequestLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The line (256 MiB) is skipped to its line feed and answered with a parse error without an
    // id, and the next requests are served: the server holds no more than its cap of it, and
    // refuses a callout past the cap on an agent's text.
    void aLinePastTheCapIsAnsweredAsUnreadable()
    {
        QProcess server;
        server.start(test::buildDir() + QStringLiteral("/brummholt_mcp/brummholt-mcp"), QStringList());
        QVERIFY(server.waitForStarted(10000));
        server.write(ping(1));
        while (!server.canReadLine())
            QVERIFY(server.waitForReadyRead(30000));
        QCOMPARE(QJsonDocument::fromJson(server.readLine()).object(), answerTo(1));
        // Started and idle: its address space now, and room for the cap, not for the line.
        QVERIFY(test::limitChild(server.processId(), rlim_t(128) << 20));

        const QByteArray head = "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"ping\",\"params\":{\"x\":\"";
        // A callout within the line's cap but past the one on a text an agent hands in.
        const QByteArray callout = "{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"tools/call\",\"params\":{\"name\":"
                                   "\"zuruf_anlegen\",\"arguments\":{\"text\":\""
            + QByteArray(qsizetype(1) << 20, 'c') + "\"}}}\n";
        server.write(head + QByteArray(qsizetype(256) << 20, 'a') + "\"}}\n" + ping(3) + callout);
        server.closeWriteChannel();
        QVERIFY(server.waitForFinished(120000));
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);
        QList<QByteArray> lines = server.readAllStandardOutput().split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), 3);
        const QJsonObject refused = QJsonDocument::fromJson(lines.at(0)).object();
        QCOMPARE(refused.value("id"), QJsonValue(QJsonValue::Null));
        QCOMPARE(refused.value("error").toObject().value("code"), QJsonValue(-32700));
        QCOMPARE(QJsonDocument::fromJson(lines.at(1)).object(), answerTo(3));
        const QJsonObject refusedCallout = QJsonDocument::fromJson(lines.at(2)).object();
        QCOMPARE(refusedCallout.value("id"), QJsonValue(4));
        const QJsonObject result = refusedCallout.value("result").toObject();
        QCOMPARE(result.value("isError"), QJsonValue(true));
        QCOMPARE(
            result.value("content").toArray().at(0).toObject().value("text"),
            QJsonValue("`text` is too long: 1,048,576 characters, at most 65,536. Nothing was created or changed."));
    }
};

TAVRIN_TEST(RequestLineTest)

#include "RequestLineTest.moc"
