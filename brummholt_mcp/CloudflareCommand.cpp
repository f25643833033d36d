/*
 * Turns the arguments of one command into a single Cloudflare operation and its result into lines
 * on standard output. runCloudflareCommand() first has parse() check the arguments without
 * touching the network, then perform() picks the operation by kind. Results come back as a list of
 * lines, and failures as exceptions that are caught in one place and described on standard error.
 * The steps after parse() rely on its checks, so a command built in another way must meet the same
 * conditions.
 */
#include "brummholt_mcp/CloudflareCommand.h"

#include "portfolio-library/Cloudflare/CloudflareChanges.h"
#include "portfolio-library/Cloudflare/CloudflareErrorPaths.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflareScan.h"
#include "portfolio-library/Cloudflare/CloudflareZoneReader.h"
#include "portfolio-library/Portfolio.h"

#include "common/Json.h"
#include "common/Locations.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace tavrin {

namespace {

constexpr qint64 scanDays = 7;
const QString settingPrefix = QStringLiteral("setting:");

bool isSetting(const QString& action)
{
    // The search for "=" starts behind the prefix, so "setting:a=b" passes and "setting:a" does
    // not. An empty value, as in "setting:a=", passes too.
    return action.startsWith(settingPrefix) && action.indexOf(QLatin1Char('='), settingPrefix.size()) >= 0;
}

void printError(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

void printLine(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

QString compact(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object, hence the two branches. A value that is
    // neither becomes an empty object and prints as {}.
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

QStringList scan(const QString& domain)
{
    const Cloudflare::Snapshot snapshot = Cloudflare::scan(scanDays, QDateTime::currentDateTimeUtc());
    const QString file = Cloudflare::cacheURL(domain);
    // The folder must exist before the snapshot is written. A failure here or in the write is
    // thrown, so the command ends with status 1 although the scan itself is complete.
    if (!locations::ensureDir(QFileInfo(file).absolutePath()))
        throw Cloudflare::FetchError::transport(QStringLiteral("cannot create the folder ")
                                                + QFileInfo(file).absolutePath());
    // A snapshot that cannot be encoded leaves the old file; the scan itself went well.
    if (Cloudflare::encode(snapshot)) {
        const auto written = Cloudflare::write(file, snapshot);
        if (!written)
            throw Cloudflare::FetchError::transport(written.error());
    }
    QString line = QStringLiteral("ok %1 zones, %2 Workers, access %3")
                       .arg(snapshot.zones.size())
                       .arg(snapshot.workers.size())
                       .arg(snapshot.tokenSource);
    // Problems met during the scan are only counted in the line; they do not change the exit
    // status.
    if (!snapshot.problems.empty())
        line += QStringLiteral(", %1 problem(s)").arg(snapshot.problems.size());
    return {line};
}

QStringList act(const CloudflareCommand& command)
{
    if (isSetting(command.action)) {
        const QString change = command.action.mid(settingPrefix.size());
        // The first "=" parts key from value, so a value may hold more of them: "setting:a=b=c"
        // sets a to "b=c".
        const qsizetype equals = change.indexOf(QLatin1Char('='));
        const auto result = Cloudflare::setSetting(command.zone, change.left(equals), change.mid(equals + 1));
        QStringList lines{result.message};
        // The earlier value gets a line of its own after the message, and only when the result
        // carries one.
        if (result.before)
            lines << QStringLiteral("before=") + *result.before;
        return lines;
    }
    // Dereferenced without a check because parse() has already refused names that the enum does
    // not know.
    return {Cloudflare::act(*enumFromString<Cloudflare::Act>(command.action), command.zone)};
}

QStringList perform(const CloudflareCommand& command)
{
    switch (command.kind) {
    case CloudflareCommand::Kind::scan:
        return scan(command.domain);
    case CloudflareCommand::Kind::zone:
        return {
            compact(Cloudflare::zoneState(command.zone, command.name).toJson(Cloudflare::DateForm::ReferenceSeconds))};
    case CloudflareCommand::Kind::act:
        return act(command);
    case CloudflareCommand::Kind::errors:
        // Leaves the switch for the return below it, which serves this kind alone.
        break;
    }
    return {compact(json::encode(Cloudflare::errorPaths(command.zone, scanDays, QDateTime::currentDateTimeUtc())))};
}

} // namespace

std::optional<CloudflareCommand> CloudflareCommand::parse(const QStringList& arguments, QString& error, bool& usage)
{
    usage = false;
    CloudflareCommand command;
    const qsizetype domainAt = arguments.indexOf(QStringLiteral("--domain"));
    // The option is found at any position. When it is missing, or is the last argument with no
    // value behind it, the default domain applies.
    command.domain = domainAt >= 0 && domainAt + 1 < arguments.size() ? arguments[domainAt + 1]
                                                                      : Portfolio::defaultDomain();
    // value(0) gives an empty string for an empty list, which matches no subcommand and so ends in
    // the usage branch.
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
        // Checked here so that a mistyped action is reported as an argument error before anything
        // is sent.
        if (!isSetting(command.action) && !enumFromString<Cloudflare::Act>(command.action)) {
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
    // Must come before the test of the command: parse() returns nothing in this case as well, but
    // leaves the error text empty.
    if (usage) {
        printError(QStringLiteral("cloudflare scan | cloudflare zone <zone> <name> | cloudflare act <zone> <action> | "
                                  "cloudflare errors <zone>"));
        return 2;
    }
    if (!command) {
        printError(Cloudflare::FetchError::api(error).description());
        return 1;
    }
    try {
        // All lines are gathered before the first is printed, so a command that throws leaves
        // standard output empty.
        const QStringList lines = perform(*command);
        for (const QString& line : lines)
            printLine(line);
        return 0;
    } catch (const std::exception& failure) {
        printError(Cloudflare::describeError(failure));
        return 1;
    }
}

} // namespace tavrin
