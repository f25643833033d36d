#pragma once

// The terminal lines that register the MCP server with the coding agents. The agents start the
// program themselves over standard input and output; these lines only tell them where it is.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::agentConnection {

// The program the agents start and the settings domain it reads.
struct Server {
    QString program;
    // Absent for the release build, whose server reads the release settings by itself.
    std::optional<QString> domain;

    bool operator==(const Server&) const = default;
};

// Where the server sits: beside the application when installed, in the build folder's
// brummholt_mcp/ beside the application's own folder in a build tree. The first of the two that
// exists, as its canonical path; the installed place when neither does (the lines are shown
// all the same). `bundleIdentifier` adds --domain for every build but the release build, so that
// a development or test build's server reads that build's watch folders.
Server locate(const QString& applicationDir, const QString& bundleIdentifier);

// The Claude Code line, then the Codex line; with `marketplace`, the two plugin lines follow.
// Paths and the domain are single-quoted for a POSIX shell.
QStringList lines(const Server& server, const std::optional<QString>& marketplace = std::nullopt);

// The Claude Code plugin marketplace shipped beside the application, when there is one.
std::optional<QString> marketplaceBeside(const QString& applicationDir);

} // namespace tavrin::agentConnection
