#pragma once

// One tool call to the real MCP server built beside the tests, as an agent makes it: one JSON-RPC
// line on its standard input, which then closes.

#include <QJsonObject>
#include <QString>

namespace tavrin::test {

struct McpAnswer {
    bool ended = false; // the server started and ended within the time
    QString output;
    QString errorOutput;
};

// `tools/call` of `tool` with `arguments`, the server started without a domain of its own.
McpAnswer callMcpTool(const QString& tool, const QJsonObject& arguments = {});

} // namespace tavrin::test
