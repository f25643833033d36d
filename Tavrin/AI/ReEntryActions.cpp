/*
 * Reads a project's README and launches outside programs on its folder. The agent and terminal
 * launches are detached and leave nothing to clean up here. The editor launch keeps a process
 * object alive until it reports back, so that a missing editor can fall back to the desktop's
 * folder handler.
 */
#include "Tavrin/AI/ReEntryActions.h"

#include "Tavrin/AI/PlainText.h"
#include "common/Utf8.h"

#include <QObject>
#include <QProcess>

namespace tavrin::ReEntryActions {

namespace {

// Tried in this order; an empty README.md does not end the search, so a filled README.txt is still
// found.
const QStringList readmeNames{"README.md", "Readme.md", "readme.md", "README", "README.txt", "README.markdown"};

// env's status when the command it was asked to run does not exist.
constexpr int commandNotFound = 127;

// The user's terminal: $TERMINAL when set, else the Debian alternative. Both take
// "-e PROGRAM ARGS..." for the command to run.
QString terminalProgram()
{
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    return chosen.isEmpty() ? QStringLiteral("x-terminal-emulator") : chosen;
}

void openWithDefaultHandler(const QString& folder)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

} // namespace

std::optional<QString> loadReadme(const QString& folder)
{
    for (const QString& name : readmeNames) {
        const auto text = utf8::readFile(folder + QLatin1Char('/') + name);
        if (text && !text->isEmpty())
            return text;
    }
    return std::nullopt;
}

QString shellQuoted(const QString& text)
{
    // Closes the quote, adds an escaped one and opens it again: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QString agentCommandLine(const QString& path, const QString& action, const QString& tool)
{
    const QString prefix = tool == QStringLiteral("jcode") ? QStringLiteral("jcode run ") : tool + QLatin1Char(' ');
    // The && keeps the agent from running in the wrong folder when cd fails.
    return QStringLiteral("cd ") + shellQuoted(path) + QStringLiteral(" && ") + prefix + shellQuoted(action);
}

void startAgent(const QString& path, const QString& action, const QString& tool)
{
    // The command line is a single argument after -c, so sh, not the terminal, interprets its
    // quotes and &&.
    QProcess::startDetached(
        terminalProgram(),
        {QStringLiteral("-e"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), agentCommandLine(path, action, tool)});
}

void openEditor(const QString& folder)
{
    // Has no parent and must outlive this call; each of the two handlers below frees it on its own
    // path.
    auto* launcher = new QProcess;
    launcher->setProgram(QStringLiteral("/usr/bin/env"));
    launcher->setArguments({QStringLiteral("code"), folder});
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(launcher, &QProcess::errorOccurred, launcher, [launcher, folder](QProcess::ProcessError error) {
        // Other errors, such as a crash, are still followed by `finished`, which does the freeing.
        if (error != QProcess::FailedToStart)
            return;
        openWithDefaultHandler(folder);
        // `finished` never comes after a failed start. deleteLater, because the object is still
        // emitting its signal.
        launcher->deleteLater();
    });
    QObject::connect(launcher, &QProcess::finished, launcher, [launcher, folder](int status, QProcess::ExitStatus how) {
        // The launcher always starts; a missing editor shows as env's "not found" status.
        if (how == QProcess::NormalExit && status == commandNotFound)
            openWithDefaultHandler(folder);
        launcher->deleteLater();
    });
    launcher->start();
}

void openTerminal(const QString& folder)
{
    QProcess::startDetached(terminalProgram(), {}, folder);
}

} // namespace tavrin::ReEntryActions
