#include "brummholt_mcp/CloudflareCommand.h"

#include "portfolio-library/Portfolio.h"

#include <cstdio>

namespace tavrin {

namespace {

const QStringList acts{QStringLiteral("scanner-on"), QStringLiteral("scanner-off"), QStringLiteral("bot-on"),
                       QStringLiteral("bot-off"),    QStringLiteral("renew-off"),   QStringLiteral("renew-on")};

bool isSetting(const QString& action)
{
    const QString prefix = QStringLiteral("setting:");
    return action.startsWith(prefix) && action.indexOf(QLatin1Char('='), prefix.size()) >= 0;
}

void printError(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

} // namespace

std::optional<CloudflareCommand> CloudflareCommand::parse(const QStringList& arguments, QString& error, bool& usage)
{
    usage = false;
    CloudflareCommand command;
    const qsizetype domainAt = arguments.indexOf(QStringLiteral("--domain"));
    command.domain = domainAt >= 0 && domainAt + 1 < arguments.size() ? arguments[domainAt + 1]
                                                                      : Portfolio::defaultDomain();
    const QString subcommand = arguments.value(0);
    if (subcommand == QStringLiteral("scan")) {
        command.kind = Kind::scan;
    } else if (subcommand == QStringLiteral("zone")) {
        command.kind = Kind::zone;
        if (arguments.size() < 3) {
            error = QStringLiteral("zone and name missing");
            return std::nullopt;
        }
        command.zone = arguments[1];
        command.name = arguments[2];
    } else if (subcommand == QStringLiteral("act")) {
        command.kind = Kind::act;
        if (arguments.size() < 3) {
            error = QStringLiteral("act <zone> scanner-on|scanner-off|bot-on|bot-off|setting:<key>=<value>");
            return std::nullopt;
        }
        command.zone = arguments[1];
        command.action = arguments[2];
        if (!isSetting(command.action) && !acts.contains(command.action)) {
            error = QStringLiteral("unknown action ") + command.action;
            return std::nullopt;
        }
    } else if (subcommand == QStringLiteral("errors")) {
        command.kind = Kind::errors;
        if (arguments.size() < 2) {
            error = QStringLiteral("zone missing");
            return std::nullopt;
        }
        command.zone = arguments[1];
    } else {
        usage = true;
        return std::nullopt;
    }
    return command;
}

int runCloudflareCommand(const QStringList& arguments)
{
    QString error;
    bool usage = false;
    const auto command = CloudflareCommand::parse(arguments, error, usage);
    if (usage) {
        printError(QStringLiteral("cloudflare scan | cloudflare zone <zone> <name> | cloudflare act <zone> <action> | "
                                  "cloudflare errors <zone>"));
        return 2;
    }
    if (!command) {
        printError(QStringLiteral("Cloudflare: ") + error);
        return 1;
    }
    // The account client that performs the commands is not part of this build yet.
    printError(QStringLiteral("brummholt-mcp: the Cloudflare account client is not available in this build; "
                              "the command was not run."));
    return 2;
}

} // namespace tavrin
