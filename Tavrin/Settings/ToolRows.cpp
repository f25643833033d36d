/*
 * Decides what a tool's row shows and words the installation around it. Whatever varies comes in
 * as an argument, even which tool is being installed, so the session can rebuild its rows from its
 * own fields at any time. The question and the session's output both use commandLine, so the user
 * reads the same command in each.
 */
#include "Tavrin/Settings/ToolRows.h"

#include "Tavrin/Platform/ReEntryActions.h"
#include "common/StatusText.h"

#include <QRegularExpression>

namespace tavrin::toolRows {

ToolRow row(const ToolCheck::Status& status, const ToolCheck::InstallCommand& command,
            const std::optional<QString>& running, const std::optional<QString>& problem)
{
    const ToolCheck::Tool& tool = status.tool;
    ToolRow row;
    row.id = tool.id;
    row.title = status.version ? tool.name + QLatin1Char(' ') + *status.version : tool.name;
    row.purpose = tool.purpose;
    row.problem = problem;
    if (status.path) {
        row.mark = ToolRow::Mark::found;
        return row;
    }
    row.mark = tool.needed ? ToolRow::Mark::missingNeeded : ToolRow::Mark::missingOptional;
    // Tested first, so the tool being installed shows its progress even if its command now reports
    // a missing installer.
    if (running == tool.id) {
        row.control = ToolRow::Control::progress;
    } else if (command.missing) {
        row.control = ToolRow::Control::needsInstaller;
        row.needs = QStringLiteral("needs ") + *command.missing;
    } else {
        row.control = ToolRow::Control::install;
        // While another tool installs, this one keeps its button, but disabled.
        row.installEnabled = !running;
    }
    return row;
}

QString commandLine(const ToolCheck::InstallCommand& command)
{
    // A word passes only if made up of these characters: "a b" is quoted for its space, and an
    // empty word fails the + and is quoted too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    QStringList words;
    for (const QString& word : QStringList(command.program) + command.arguments)
        words << (plain.match(word).hasMatch() ? word : ReEntryActions::shellQuoted(word));
    return words.join(QLatin1Char(' '));
}

InstallQuestion installQuestion(const ToolCheck::Tool& tool, const ToolCheck::InstallCommand& command)
{
    return {QStringLiteral("Install ") + tool.name + QLatin1Char('?'),
            QStringLiteral("Tavrin runs this and shows the result here:"), commandLine(command)};
}

std::optional<QString> afterInstall(const std::optional<QString>& error, const ToolCheck::Status& again)
{
    // The installer's own error wins, even when the search now finds the tool.
    if (error)
        return error;
    if (!again.path)
        return QStringLiteral("The installer ended without an error, but ") + again.tool.name
            + QStringLiteral(" is still not found.");
    return std::nullopt;
}

QString outcomeLine(const ToolCheck::Tool& tool, const std::optional<QString>& problem)
{
    if (problem)
        return statusText::failure(*problem);
    return statusText::success(tool.name + QStringLiteral(" is installed."));
}

} // namespace tavrin::toolRows
