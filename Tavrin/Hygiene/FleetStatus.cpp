/*
 * Turns the JSON files of a fleet folder into a sorted report and works out the web address of the
 * control room. `load` reads the files and hands their bytes to `parse`, which merges them by
 * machine name and builds one entry per machine through the small value readers. Those readers
 * treat a missing or wrongly typed value as unknown, so one bad field does not cost the whole
 * report. The address lookup is separate: it takes the brain URL that `load` stored and may run an
 * external tool, so it can block.
 */
#include "Tavrin/Hygiene/FleetStatus.h"

#include "common/AtomicFile.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrin::FleetStatus {

namespace {

// Bounds how long the control room lookup waits for the tool.
constexpr std::chrono::seconds tailscaleTimeout{5};

// Absent bytes, a parse error and a root that is not an object all end as nullopt, so callers have
// a single failure case to handle.
std::optional<QJsonObject> objectIn(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Rounds halves away from zero, so 89.5 percent becomes 90 and already counts as critical in
// `FleetMachine::level`.
std::optional<qint64> rounded(const QJsonValue& value)
{
    // The limit of 9.0e18 lies just below the largest qint64, about 9.22e18; converting a double
    // outside that range, or one that is not finite, would be undefined behaviour.
    const std::optional<double> n = number(value);
    if (!n || !std::isfinite(*n) || std::abs(*n) > 9.0e18)
        return std::nullopt;
    return qint64(std::round(*n));
}

QStringList updatesIn(const QJsonValue& value)
{
    QStringList updates;
    // A value that is not an array gives an empty list, and a single entry that is not a string
    // discards the entries gathered before it.
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isString())
            return {};
        // Non-breaking spaces become ordinary ones.
        updates.append(entry.toString().replace(QChar(0x00A0), u' '));
    }
    return updates;
}

// Either object may be empty when the machine is named in only one of the two files; the matching
// fields then keep their unset defaults.
FleetMachine machine(const QString& name, const QJsonObject& health, const QJsonObject& reach)
{
    FleetMachine made;
    made.name = name;
    // Only a real boolean sets `online`; otherwise it stays unset, which the level does not treat
    // as offline.
    if (reach.value(QStringLiteral("online")).isBool())
        made.online = reach.value(QStringLiteral("online")).toBool();
    made.offlineSince = date(reach.value(QStringLiteral("offline_since")));
    made.measuredAt = date(health.value(QStringLiteral("at")));
    made.os = health.value(QStringLiteral("os")).toString();
    const QJsonArray volumes =
        health.value(QStringLiteral("disk")).toObject().value(QStringLiteral("volumes")).toArray();
    // Disk values come from the first volume alone, yet one entry that is not an object makes the
    // whole list count as unread. The emptiness test is needed as well, since `all_of` is true for
    // an empty array and `first` requires an element.
    const bool volumesRead = std::all_of(volumes.begin(), volumes.end(),
                                         [](const QJsonValue& v) { return v.isObject(); });
    if (volumesRead && !volumes.isEmpty()) {
        const QJsonObject first = volumes.first().toObject();
        made.freeGB = number(first.value(QStringLiteral("free_gb")));
        made.totalGB = number(first.value(QStringLiteral("total_gb")));
        made.usedPercent = rounded(first.value(QStringLiteral("used_pct")));
    }
    const QJsonObject memory = health.value(QStringLiteral("memory")).toObject();
    made.swapGB = number(memory.value(QStringLiteral("swap_used_gb")));
    made.memoryFreePercent = rounded(memory.value(QStringLiteral("free_pct")));
    const QJsonObject security = health.value(QStringLiteral("security")).toObject();
    made.problems = problems(security);
    made.updates = updatesIn(security.value(QStringLiteral("updates")));
    made.openPorts = security.value(QStringLiteral("ports")).toArray().size();
    return made;
}

} // namespace

// A variable that is set but empty counts as not set.
QString defaultDir()
{
    const QString set = qEnvironmentVariable("BRUMMHOLT_FLEET_DIR");
    return set.isEmpty() ? locations::homeDir() + QStringLiteral("/.config/brummholt/fleet") : set;
}

// Only health.json is required. Without deliveries.json the reachability stays unknown, and
// without brain.json no machine is recognised as the user's own and the report has no brain
// address.
std::optional<FleetReport> load(const QString& folder)
{
    const std::optional<QByteArray> health = files::readAll(folder + QStringLiteral("/health.json"),
                                                            files::cap::projectFile);
    if (!health)
        return std::nullopt;
    const std::optional<QJsonObject> brain = objectIn(
        files::readAll(folder + QStringLiteral("/brain.json"), files::cap::projectFile));
    std::optional<QString> own;
    if (brain && brain->value(QStringLiteral("machine")).isString())
        own = brain->value(QStringLiteral("machine")).toString();
    std::optional<FleetReport> report = parse(
        *health, files::readAll(folder + QStringLiteral("/deliveries.json"), files::cap::projectFile), own);
    if (report && brain && brain->value(QStringLiteral("url")).isString()) {
        // Strict parsing rejects a malformed address instead of repairing it; `brain` then stays
        // unset and `leitstandURL` returns nothing.
        const QUrl url(brain->value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            report->brain = url;
    }
    return report;
}

// Works on bytes alone, without touching the disk. Health data that is not a JSON object gives
// nullopt, while unusable deliveries are treated as an empty object.
std::optional<FleetReport> parse(const QByteArray& health, const std::optional<QByteArray>& deliveries,
                                 const std::optional<QString>& own)
{
    const std::optional<QJsonObject> healthObject = objectIn(health);
    if (!healthObject)
        return std::nullopt;
    const QJsonObject reachability = objectIn(deliveries).value_or(QJsonObject());
    // The union of both key sets, so a machine known only from the deliveries is listed too;
    // duplicates must go or a machine in both files would appear twice.
    QStringList names = healthObject->keys() + reachability.keys();
    names.removeDuplicates();
    FleetReport report;
    report.own = own;
    for (const QString& name : names) {
        // Skipped before its check time is read, so the user's own machine does not influence
        // `checkedAt` either.
        if (own && name == *own)
            continue;
        const QJsonObject reach = reachability.value(name).toObject();
        report.machines.push_back(machine(name, healthObject->value(name).toObject(), reach));
        const std::optional<QDateTime> checked = date(reach.value(QStringLiteral("checked")));
        // Keeps the latest check time over the listed machines; it stays unset when none has a
        // readable one.
        if (checked && (!report.checkedAt || *checked > *report.checkedAt))
            report.checkedAt = checked;
    }
    // Level first, highest on top, then name: a critical "zeta" comes before an attention "alpha".
    std::sort(report.machines.begin(), report.machines.end(), [](const FleetMachine& a, const FleetMachine& b) {
        return a.level() != b.level() ? a.level() > b.level() : a.name < b.name;
    });
    return report;
}

// Tries the exact internet form with a zone first, then a lenient reading. Both results are in
// UTC, so times from different machines can be compared.
std::optional<QDateTime> date(const QJsonValue& value)
{
    const QString text = value.toString();
    if (!value.isString() || text.isEmpty())
        return std::nullopt;
    static const QRegularExpression internet(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)$"));
    // A time of 10:00:00+02:00 comes out as 08:00 UTC. The pattern checks only the shape, so a
    // month of 13 passes it and is caught by `isValid`.
    if (internet.match(text).hasMatch()) {
        const QDateTime exact = QDateTime::fromString(text, Qt::ISODate);
        if (exact.isValid())
            return exact.toUTC();
    }
    // Fractions or other zones: the first 19 characters, in the local time zone.
    QDateTime local = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (!local.isValid())
        return std::nullopt;
    local.setTimeZone(QTimeZone::systemTimeZone());
    return local.toUTC();
}

// Numbers written as strings are not converted: "42" in quotes gives nullopt.
std::optional<double> number(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

// The order of the checks matters, because the machine's summary shows just the first problem and
// counts the others.
QStringList problems(const QJsonObject& security)
{
    QStringList found;
    // The key must hold a boolean of the unwanted value. A missing key or another type is no
    // finding, so a machine that does not report its firewall is not shown as having it off.
    const auto is = [&](const char* key, bool wanted) {
        const QJsonValue v = security.value(QString::fromUtf8(key));
        return v.isBool() && v.toBool() == wanted;
    };
    if (is("filevault", false))
        found.append(QStringLiteral("FileVault off"));
    if (is("firewall", false))
        found.append(QStringLiteral("Firewall off"));
    if (is("sip", false))
        found.append(QStringLiteral("System Integrity Protection off"));
    if (is("gatekeeper", false))
        found.append(QStringLiteral("Gatekeeper off"));
    if (is("ssh_password_login", true))
        found.append(QStringLiteral("SSH password login on"));
    if (is("reboot_required", true))
        found.append(QStringLiteral("Restart needed"));
    const QJsonValue updates = security.value(QStringLiteral("security_updates"));
    const double n = updates.toDouble();
    // Accepts positive whole numbers only: 3 gives "3 security updates", while 0, -1 and 2.5 add
    // nothing.
    if (updates.isDouble() && n > 0 && n == std::floor(n))
        found.append(n == 1 ? QStringLiteral("1 security update")
                            : QString::number(qint64(n)) + QStringLiteral(" security updates"));
    return found;
}

// The address is compared as text, so `ip` must be written exactly as the tool prints it.
std::optional<QString> dnsName(const QByteArray& status, const QString& ip)
{
    const std::optional<QJsonObject> root = objectIn(status);
    if (!root)
        return std::nullopt;
    QJsonArray candidates;
    for (const QJsonValue& peer : root->value(QStringLiteral("Peer")).toObject())
        candidates.append(peer);
    // Appended after the peers, so this machine can be found too when the brain runs on it, but a
    // matching peer wins.
    if (root->contains(QStringLiteral("Self")))
        candidates.append(root->value(QStringLiteral("Self")));
    for (const QJsonValue& candidate : candidates) {
        const QJsonObject peer = candidate.toObject();
        bool matches = false;
        for (const QJsonValue& address : peer.value(QStringLiteral("TailscaleIPs")).toArray())
            matches = matches || (address.isString() && address.toString() == ip);
        QString name = peer.value(QStringLiteral("DNSName")).toString();
        // An entry that matches but has no name does not end the search.
        if (!matches || name.isEmpty())
            continue;
        // A fully qualified DNS name may end in a dot, which is removed before the name goes into
        // a URL.
        if (name.endsWith(u'.'))
            name.chop(1);
        return name;
    }
    return std::nullopt;
}

// Blocks while the tool runs. Without a brain there is no address; otherwise a failed lookup still
// ends in the fallback.
std::optional<QUrl> leitstandURL(const std::optional<QUrl>& brain, std::stop_token stop)
{
    if (!brain)
        return std::nullopt;
    QUrl fallback = *brain;
    // Avoids a doubled slash: "/mesh/" and "/mesh" both become "/mesh/dashboard", and an empty
    // path becomes "/dashboard". Scheme, host and port stay those of the brain.
    fallback.setPath(fallback.path().endsWith(u'/') ? fallback.path() + QStringLiteral("dashboard")
                                                    : fallback.path() + QStringLiteral("/dashboard"));
    const std::optional<QString> tool = ToolLocator::find(QStringLiteral("tailscale"));
    if (brain->host().isEmpty() || !tool)
        return fallback;
    try {
        const ProcessResult result = ProcessRunner::run(
            {.program = *tool,
             .arguments = {QStringLiteral("status"), QStringLiteral("--json")},
             .timeout = tailscaleTimeout,
             .stop = stop,
             .gated = true,
             .decoding = ProcessRequest::Decoding::lenient});
        // The output alone decides: text that is not a JSON object, or that lacks the brain's
        // address, yields no name and leads to the fallback.
        if (const std::optional<QString> name = dnsName(result.output.toUtf8(), brain->host())) {
            // Built afresh from the name, so the brain's own port and path are not carried over.
            const QUrl secure(QStringLiteral("https://") + *name + QStringLiteral("/dashboard"), QUrl::StrictMode);
            if (secure.isValid())
                return secure;
        }
    } catch (const LaunchError&) {
    }
    return fallback;
}

} // namespace tavrin::FleetStatus
