/*
 * Drives a child server over its standard streams: request() sends one line and blocks until a
 * whole line has come back, keeping surplus bytes in m_pending for the next call. The two path
 * helpers check that what they name is there and fail the benchmark otherwise.
 */
#include "bench/support/ServerPipe.h"

#include "bench/support/BenchSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace tavrin::bench {

ServerPipe::ServerPipe(const QString& program, const QStringList& arguments)
{
    m_server.process().setProcessChannelMode(QProcess::SeparateChannels);
    m_server.process().setStandardErrorFile(QProcess::nullDevice());
    m_server.start(program, arguments);
}

ServerPipe::~ServerPipe()
{
    // End of input lets a server that reads to its end leave by itself; the five seconds only
    // bound that wait.
    m_server.process().closeWriteChannel();
    m_server.endAfter(std::chrono::seconds(5));
}

QByteArray ServerPipe::request(const QByteArray& line)
{
    QProcess& process = m_server.process();
    process.write(line + '\n');
    QElapsedTimer timer;
    timer.start();
    // New bytes are searched for a line feed before the state is checked again, so an answer
    // written just before the server exits still counts.
    while (!m_pending.contains('\n')) {
        if (timer.elapsed() > 60000 || process.state() == QProcess::NotRunning)
            fail(QStringLiteral("no answer to %1").arg(QString::fromUtf8(line.left(80))));
        process.waitForReadyRead(100);
        m_pending += process.readAllStandardOutput();
    }
    const qsizetype end = m_pending.indexOf('\n');
    const QByteArray answer = m_pending.left(end);
    // With "A\nB" pending, A is returned and B stays as the start of the next answer.
    m_pending.remove(0, end + 1);
    return answer;
}

QByteArray initializeRequest(int id)
{
    return QByteArrayLiteral("{\"jsonrpc\":\"2.0\",\"id\":") + QByteArray::number(id)
        + QByteArrayLiteral(
               ",\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-06-18\",\"capabilities\":{},"
               "\"clientInfo\":{\"name\":\"bench\",\"version\":\"1.0\"}}}");
}

QString brummholtServer()
{
    const QString path = QStringLiteral(TAVRIN_BUILD_DIR "/brummholt_mcp/brummholt-mcp");
    if (!QFileInfo(path).isExecutable())
        fail(QStringLiteral("%1 is not built").arg(path));
    return path;
}

QString mcpClientPackages()
{
    const QString path = QStringLiteral(TAVRIN_SOURCE_DIR "/tests/mcp-client/node_modules");
    if (!QFileInfo(path + QStringLiteral("/@modelcontextprotocol/server-filesystem")).isDir())
        fail(QStringLiteral("%1 lacks the reference server: run scripts/install-deps").arg(path));
    return path;
}

} // namespace tavrin::bench
