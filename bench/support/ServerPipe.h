#pragma once

// A child MCP server on standard input and output, for the benchmarks: one request line out,
// one answer line back.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tavrin::bench {

class ServerPipe {
public:
    // Starts `program`; aborts the benchmark when it cannot start.
    ServerPipe(const QString& program, const QStringList& arguments);
    // Closes standard input and waits for the end (kills after 5 s).
    ~ServerPipe();

    // Writes `line` and a line feed, waits for one whole answer line; aborts after 60 s.
    QByteArray request(const QByteArray& line);

private:
    QProcess m_process;
    QByteArray m_pending;
};

// The initialize request every benchmark sends first.
QByteArray initializeRequest(int id);

// brummholt-mcp of this build folder; the client packages folder of the MCP client test.
QString brummholtServer();
QString mcpClientPackages();

} // namespace tavrin::bench
