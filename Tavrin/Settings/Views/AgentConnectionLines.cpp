/*
 * Builds a column of terminal commands, each with a button that copies it. The default constructor
 * works out the commands for the running program and delegates to the one that takes a list, which
 * sets up the column and adds a row for each entry through addLine.
 */
#include "Tavrin/Settings/Views/AgentConnectionLines.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/AgentConnection.h"
#include "Tavrin/Settings/Views/CommandLineLabel.h"
#include "common/Locations.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Both lookups start from the folder of the running executable, so the lines fit the copy that is
// open.
QStringList runningProgramLines()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return agentConnection::lines(agentConnection::locate(folder, locations::bundleIdentifierOrUnbundled()),
                                  agentConnection::marketplaceBeside(folder));
}

} // namespace

AgentConnectionLines::AgentConnectionLines(QWidget* parent) : AgentConnectionLines(runningProgramLines(), parent)
{
}

AgentConnectionLines::AgentConnectionLines(const QStringList& lines, QWidget* parent) : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(paneParts::headline(QStringLiteral("For Your Agents")));
    stack->addWidget(paneParts::note(QStringLiteral("Connect Claude Code or Codex to your portfolio through Tavrin's "
                                                    "MCP server. Paste one line into a terminal.")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The plugin note comes once, ahead of the third line. With two lines the index never
        // reaches 2 and the note is left out; with four, the last two stand below it.
        if (i == 2) {
            stack->addSpacing(4);
            stack->addWidget(paneParts::note(
                QStringLiteral("The Claude Code plugin adds commands like /wibbelt:reenter and saves your sessions "
                               "before a limit runs out. Paste these two lines, one after the other.")));
        }
        addLine(lines[i]);
    }
}

void AgentConnectionLines::addLine(const QString& command)
{
    auto* text = new CommandLineLabel(command);
    auto* copy = new QPushButton(QStringLiteral("Copy"));
    copy->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    copy->setAccessibleName(QStringLiteral("Copy: ") + command);
    // Holds the full command by value: what is copied does not depend on how far the label has
    // shortened its text.
    connect(copy, &QPushButton::clicked, this, [command] { QGuiApplication::clipboard()->setText(command); });
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(text, 1);
    row->addWidget(copy);
    // Relies on the constructor having installed a QVBoxLayout first, as the cast checks nothing.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

} // namespace tavrin
