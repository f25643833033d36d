/*
 * Starts a fresh server process for one call, sends the request, closes the input and collects
 * what the server wrote until it ended or the time ran out.
 */
#include "tests/support/McpCall.h"

#include "tests/support/TestEnv.h"

#include <QJsonDocument>
#include <QProcess>

namespace tavrin::test {

McpAnswer callMcpTool(const QString& tool, const QJsonObject& arguments)
{
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("BRUMMHOLT_DOMAIN"));
    server.setProcessEnvironment(environment);
    server.start(buildDir() + QStringLiteral("/brummholt_mcp/brummholt-mcp"), QStringList());
    if (!server.waitForStarted(10000))
        return {};
    const QJsonObject call{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("id"), 1},
                           {QStringLiteral("method"), QStringLiteral("tools/call")},
                           {QStringLiteral("params"),
                            QJsonObject{{QStringLiteral("name"), tool}, {QStringLiteral("arguments"), arguments}}}};
    // Compact JSON has no line breaks, so the added one ends the request.
    server.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
    server.closeWriteChannel();
    const bool ended = server.waitForFinished(30000);
    // After 30 seconds without an end, `ended` is false but the text written so far is still
    // returned; the QProcess destructor then kills the server.
    return {ended, QString::fromUtf8(server.readAllStandardOutput()), QString::fromUtf8(server.readAllStandardError())};
}

} // namespace tavrin::test
