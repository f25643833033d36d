#pragma once

// The Model Context Protocol over standard input and output: JSON-RPC 2.0, one message per
// line, strictly one request at a time. Offers tools only.

#include "portfolio-library/RorarodorTools.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdio>
#include <optional>

namespace tavrin {

class MCPServer {
public:
    static const QString name;
    static const QString latestProtocol;
    static const QSet<QString>& supportedProtocols();
    // The longest request line read: a longer one is skipped to its line feed and answered with
    // a parse error, as its id cannot be known.
    static constexpr qsizetype maxRequestLine = qsizetype(4) << 20;

    MCPServer(RorarodorTools tools, QString version);

    // Serves `input` until it ends, writing every response to `output` as it is made.
    void run(std::FILE* input = stdin, int outputDescriptor = 1);
    // The response line (without line break) for one input line, or absent when nothing is sent.
    std::optional<QByteArray> handle(const QByteArray& line);

    const std::optional<QString>& clientName() const { return m_clientName; }

    // "[brummholt-mcp] " + message on standard error, as one write.
    static void log(const QString& message);

private:
    static std::optional<QByteArray> tooLong();
    QJsonObject initialize(const QJsonObject& params);
    QJsonValue callTool(const QJsonObject& params, QJsonObject& error);

    RorarodorTools m_tools;
    QString m_version;
    std::optional<QString> m_clientName;
};

} // namespace tavrin
