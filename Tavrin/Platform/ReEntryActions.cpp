/*
 * Turns outside text and project folders into things the user can act on. Address text passes
 * webAddress before openAddress hands it to the opener. agentCommandLine builds on shellQuoted, so
 * paths and tasks reach the shell as single words. Lookups that find nothing come back absent
 * instead of throwing.
 */
#include "Tavrin/Platform/ReEntryActions.h"

#include "Tavrin/Platform/DesktopOpener.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"
#include "common/Utf8.h"

namespace tavrin::ReEntryActions {

namespace {

constexpr std::chrono::seconds schemeQueryTimeout{5};

// Tried in this order, so the first name wins when a folder holds several.
const QStringList readmeNames{"README.md", "Readme.md", "readme.md", "README", "README.txt", "README.markdown"};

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

std::optional<QString> loadReadme(const QString& folder)
{
    for (const QString& name : readmeNames) {
        const auto text = utf8::readFile(folder + QLatin1Char('/') + name);
        // An empty README.md does not end the search; README.txt may still be taken.
        if (text && !text->isEmpty())
            return text;
    }
    return std::nullopt;
}

QString shellQuoted(const QString& text)
{
    // For example, it's becomes 'it'\''s': close the quote, add an escaped one, open again.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QString agentCommandLine(const QString& path, const QString& action, const QString& tool)
{
    // The tool goes in unquoted, so callers must pass a plain command name.
    const QString prefix = tool == QStringLiteral("jcode") ? QStringLiteral("jcode run ") : tool + QLatin1Char(' ');
    return QStringLiteral("cd ") + shellQuoted(path) + QStringLiteral(" && ") + prefix + shellQuoted(action);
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
        // A successful run that prints nothing still means no handler.
        if (!result.succeeded() || handler.isEmpty())
            return std::nullopt;
        return handler;
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

} // namespace tavrin::ReEntryActions
