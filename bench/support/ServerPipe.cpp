#include "bench/support/ServerPipe.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace tavrin::bench {

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

} // namespace

ServerPipe::ServerPipe(const QString& program, const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000))
        fail(QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString()));
}

ServerPipe::~ServerPipe()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QByteArray ServerPipe::request(const QByteArray& line)
{
    m_process.write(line + '\n');
    QElapsedTimer timer;
    timer.start();
    while (!m_pending.contains('\n')) {
        if (timer.elapsed() > 60000 || m_process.state() == QProcess::NotRunning)
            fail(QStringLiteral("no answer to %1").arg(QString::fromUtf8(line.left(80))));
        m_process.waitForReadyRead(100);
        m_pending += m_process.readAllStandardOutput();
    }
    const qsizetype end = m_pending.indexOf('\n');
    const QByteArray answer = m_pending.left(end);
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
