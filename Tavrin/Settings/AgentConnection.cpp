/*
 * Works out where the MCP server's program is and writes the terminal lines that register it.
 * locate() picks the path and the domain, and lines() quotes both for the shell;
 * marketplaceBeside() finds the optional folder whose path lines() can take as well. Nothing is
 * run here.
 */
#include "Tavrin/Settings/AgentConnection.h"

#include "Tavrin/Platform/ReEntryActions.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::agentConnection {

namespace {

const QString serverName = QStringLiteral("brummholt-mcp");

// An empty result means that nothing exists at `path`; otherwise symbolic links are resolved.
QString existing(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? file.canonicalFilePath() : QString();
}

// The program and, for a build other than the release build, the domain it is to read.
QString invocation(const Server& server)
{
    QString words = ReEntryActions::shellQuoted(server.program);
    if (server.domain)
        words += QStringLiteral(" --domain ") + ReEntryActions::shellQuoted(*server.domain);
    return words;
}

} // namespace

Server locate(const QString& applicationDir, const QString& bundleIdentifier)
{
    const QString installed = QDir::cleanPath(applicationDir + u'/' + serverName);
    // For an application in /b/app this gives /b/brummholt_mcp/brummholt-mcp.
    const QString built = QDir::cleanPath(applicationDir + QStringLiteral("/../brummholt_mcp/") + serverName);
    QString program = existing(installed);
    if (program.isEmpty())
        program = existing(built);
    // Neither place exists, so the path is the cleaned one, not a canonical one.
    if (program.isEmpty())
        program = installed;
    Server server{program, std::nullopt};
    if (bundleIdentifier != locations::releaseBundleIdentifier())
        server.domain = bundleIdentifier;
    return server;
}

QStringList lines(const Server& server, const std::optional<QString>& marketplace)
{
    const QString program = invocation(server);
    // The words after the bare -- are the command that starts the server, so --domain goes to the
    // server and not to the agent's own tool.
    QStringList result{QStringLiteral("claude mcp add --scope user brummholt -- ") + program,
                       QStringLiteral("codex mcp add brummholt -- ") + program};
    if (marketplace)
        result << QStringLiteral("claude plugin marketplace add ") + ReEntryActions::shellQuoted(*marketplace)
               << QStringLiteral("claude plugin install wibbelt@wibbelt");
    return result;
}

std::optional<QString> marketplaceBeside(const QString& applicationDir)
{
    const QString found = existing(applicationDir + QStringLiteral("/ClaudeMarketplace"));
    return found.isEmpty() ? std::nullopt : std::optional<QString>(found);
}

} // namespace tavrin::agentConnection
