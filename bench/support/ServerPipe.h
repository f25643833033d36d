#pragma once

// A child MCP server on standard input and output, for the benchmarks: one request line out,
// one answer line back.

#include "bench/support/OwnedProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavrin::bench {

class ServerPipe {
public:
    // Starts `program`; fails the benchmark when it cannot start.
    ServerPipe(const QString& program, const QStringList& arguments);
    // Closes standard input and waits for the end (ends the server's group after 5 s).
    ~ServerPipe();
    ServerPipe(const ServerPipe&) = delete;
    ServerPipe& operator=(const ServerPipe&) = delete;

    // Writes `line` and a line feed, waits for one whole answer line; fails after 60 s.
    QByteArray request(const QByteArray& line);
    // The server's process id, to read its figures under /proc.
    qint64 processId() { return m_server.process().processId(); }

private:
    OwnedProcess m_server;
    QByteArray m_pending;
};

// The initialize request every benchmark sends first.
QByteArray initializeRequest(int id);

// brummholt-mcp of this build folder; the client packages folder of the MCP client test.
QString brummholtServer();
QString mcpClientPackages();

} // namespace tavrin::bench
