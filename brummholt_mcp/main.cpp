// brummholt-mcp: the MCP server that coding agents start over standard input and output,
// and the one-shot Cloudflare command the application runs.

#include "brummholt_mcp/CloudflareCommand.h"

#include "portfolio-library/GoalsFile.h"
#include "portfolio-library/MCPServer.h"
#include "portfolio-library/Portfolio.h"

#include "common/Locations.h"
#include "common/OwnFolders.h"
#include "common/TlsKeyLog.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace tavrin;

namespace {

// The settings the server reads without --domain: those of the application built with it, so
// that the server of a development build finds the watch folders `make run`'s program keeps.
QString ownBuildDomain()
{
#if defined(TAVRIN_RELEASE_BUILD)
    return Portfolio::defaultDomain();
#else
    return locations::developmentBundleIdentifier();
#endif
}

struct ServerOptions {
    QStringList roots;
    QString domain;
};

int runServer(const QStringList& arguments)
{
    ServerOptions options;
    options.domain = qEnvironmentVariableIsSet("BRUMMHOLT_DOMAIN") ? qEnvironmentVariable("BRUMMHOLT_DOMAIN")
                                                                   : ownBuildDomain();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QStringLiteral("--root")) {
            if (hasValue)
                options.roots << Portfolio::expandTilde(arguments[++i]);
        } else if (argument == QStringLiteral("--domain")) {
            if (hasValue)
                options.domain = arguments[++i];
        } else if (argument == QStringLiteral("--version")) {
            std::fputs(TAVRIN_VERSION "\n", stdout);
            return 0;
        } else {
            MCPServer::log(QStringLiteral("unknown option ") + argument);
            return 2;
        }
    }

    const QStringList roots = options.roots;
    const QString domain = options.domain;
    RorarodorTools tools(
        [roots, domain] { return Portfolio::load(roots.isEmpty() ? Portfolio::watchFolders(domain) : roots); },
        ZurufDB{qEnvironmentVariableIsSet("BRUMMHOLT_ZURUF_DB") ? qEnvironmentVariable("BRUMMHOLT_ZURUF_DB")
                                                                : ZurufDB::defaultPath(domain)},
        MailHeaderCache::directory(domain), GoalsFile::url(domain));
    MCPServer::log(
        QStringLiteral("ready (")
        + (roots.isEmpty() ? QStringLiteral("watched folders from ") + domain : roots.join(QStringLiteral(", ")))
        + QStringLiteral(")"));
    MCPServer server(std::move(tools), QStringLiteral(TAVRIN_VERSION));
    server.run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts (common/TlsKeyLog).
    dropTlsKeyLogVariable();
    // Standard output carries the protocol; Qt's own warnings go to the log instead.
    WibbeltLogger::installAsQtHandler();
    ownFolders::keepAllOwnersOnly();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("cloudflare")) {
        // The network layer wants an application object; the work runs on its own threads.
        const QCoreApplication application(argc, argv);
        return runCloudflareCommand(arguments.mid(1));
    }
    return runServer(arguments);
}
