#pragma once

// The one-shot `cloudflare` mode: "scan", "zone", "act" and "errors".

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct CloudflareCommand {
    enum class Kind { scan, zone, act, errors };
    Kind kind = Kind::scan;
    QString zone;
    QString name; // zone
    QString action; // act: a raw act or "setting:<key>=<value>"
    QString domain; // the snapshot file that "scan" writes

    // Absent with `error` set: an argument error ("Cloudflare: " + message, exit 1), or
    // `usage` set for a missing or unknown subcommand (exit 2).
    static std::optional<CloudflareCommand> parse(const QStringList& arguments, QString& error, bool& usage);
};

// Runs the mode with the arguments after "cloudflare"; returns the exit status.
int runCloudflareCommand(const QStringList& arguments);

} // namespace tavrin
