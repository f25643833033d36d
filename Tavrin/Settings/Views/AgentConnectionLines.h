#pragma once

// "For Your Agents": the ready-made terminal lines that register Tavrin's MCP server with
// Claude Code and Codex, each with a button that copies it.

#include <QStringList>
#include <QWidget>

namespace tavrin {

class AgentConnectionLines final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgentConnectionLines)

public:
    // The lines of the running program: its server, its settings domain, its marketplace.
    explicit AgentConnectionLines(QWidget* parent = nullptr);
    // Given lines, for the tests. With more than two, the rest are the plugin lines.
    explicit AgentConnectionLines(const QStringList& lines, QWidget* parent = nullptr);

private:
    void addLine(const QString& command);
};

} // namespace tavrin
