#include "Tavrin/Platform/ReEntryActions.h"

#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"
#include "common/Utf8.h"

namespace tavrin::ReEntryActions {

namespace {

constexpr std::chrono::seconds schemeQueryTimeout{5};

const QStringList readmeNames{"README.md", "Readme.md", "readme.md", "README", "README.txt", "README.markdown"};

// The user's terminal: $TERMINAL when set, else the Debian alternative. Both take
// "-e PROGRAM ARGS..." for the command to run.
QString terminalProgram()
{
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    return chosen.isEmpty() ? QStringLiteral("x-terminal-emulator") : chosen;
}

} // namespace

std::optional<QUrl> webAddress(const QString& text)
{
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    return address;
}

bool openAddress(DesktopOpener& opener, const QString& text)
{
    const std::optional<QUrl> address = webAddress(text);
    return address && opener.openAddress(*address);
}

bool startTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    const auto path = ToolLocator::find(program);
    if (!path)
        return false;
    try {
        ProcessRunner::startDetached({.program = *path, .arguments = arguments, .folder = folder});
        return true;
    } catch (const LaunchError&) {
        return false;
    }
}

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
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QString agentCommandLine(const QString& path, const QString& action, const QString& tool)
{
    const QString prefix = tool == QStringLiteral("jcode") ? QStringLiteral("jcode run ") : tool + QLatin1Char(' ');
    return QStringLiteral("cd ") + shellQuoted(path) + QStringLiteral(" && ") + prefix + shellQuoted(action);
}

bool startAgent(const QString& path, const QString& action, const QString& tool)
{
    return startTool(
        terminalProgram(),
        {QStringLiteral("-e"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), agentCommandLine(path, action, tool)});
}

void openEditor(const QString& folder)
{
    // Without the editor, the folder opens in the desktop's default handler.
    if (!startTool(QStringLiteral("code"), {folder}))
        XdgDesktopOpener::openFolderNow(folder);
}

void openTerminal(const QString& folder)
{
    startTool(terminalProgram(), {}, folder);
}

bool runInTerminal(const QString& program)
{
    return startTool(terminalProgram(), {QStringLiteral("-e"), program});
}

std::optional<QString> schemeHandler(const QString& scheme)
{
    const auto xdgMime = ToolLocator::find(QStringLiteral("xdg-mime"));
    if (!xdgMime)
        return std::nullopt;
    try {
        const ProcessResult result = ProcessRunner::run(
            {.program = *xdgMime,
             .arguments = {QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("x-scheme-handler/") + scheme},
             .timeout = schemeQueryTimeout});
        const QString handler = result.output.trimmed();
        if (!result.succeeded() || handler.isEmpty())
            return std::nullopt;
        return handler;
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

} // namespace tavrin::ReEntryActions
