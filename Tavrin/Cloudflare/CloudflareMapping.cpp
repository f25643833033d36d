/*
 * Joins project folders to the zones, Workers and Pages projects of a snapshot. map() gathers the
 * snapshot's names into sets, then walks the rows once and matches them by served host, by the
 * Wrangler names read from disk and by folder name. Served hosts and Pages domains both end in
 * addToZone(), which keeps only those on a zone of the snapshot. Nothing is kept between calls:
 * the configurations are read anew each time.
 */
#include "Tavrin/Cloudflare/CloudflareMapping.h"

#include "Tavrin/Callouts/ZurufRouter.h"
#include "common/AtomicFile.h"
#include "common/RegistrableDomain.h"
#include "portfolio-library/ServedHosts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tavrin::CloudflareMapping {

namespace {

std::optional<QString> readText(const QString& path)
{
    // A file that yields no bytes counts as absent, so wranglerName() goes on to the next
    // candidate.
    const auto bytes = files::readAll(path, files::cap::settings);
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

QString stripSpacesAndTabs(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
        --end;
    return line.mid(start, end - start);
}

QString stripQuotesAndSpaces(QString value)
{
    const auto strip = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\''); };
    while (!value.isEmpty() && strip(value.front()))
        value.remove(0, 1);
    while (!value.isEmpty() && strip(value.back()))
        value.chop(1);
    return value;
}

std::optional<QString> tomlName(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!stripSpacesAndTabs(line).startsWith(QLatin1String("name")))
            continue;
        // Only the first equals sign splits the line: name = "a=b" gives a=b.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        return stripQuotesAndSpaces(equals < 0 ? line : line.mid(equals + 1));
    }
    return std::nullopt;
}

std::optional<QString> jsonName(const QString& text)
{
    // The text is searched, not parsed, so comments in a .jsonc file do not stop the reading. At
    // least one character is required between the quotes: an empty name does not match.
    static const QRegularExpression pattern(QStringLiteral(R"re("name"\s*:\s*"([^"]+)")re"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

void addToZone(CloudflareMap& map, const std::set<QString>& zones, const QString& host, const QUuid& id)
{
    const QString zone = registrableDomain(host);
    if (!zones.contains(zone))
        return;
    // The subscript creates the list on first use, so it must come after the zone check, or
    // foreign hosts would leave empty entries. The search keeps an id single when several hosts of
    // one project lie on the same zone.
    std::vector<QUuid>& ids = map.zoneProjects[zone];
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

} // namespace

std::optional<QString> wranglerName(const QString& folder)
{
    // A file that is there but gives no name does not end the search; the next format is tried.
    if (const auto toml = readText(folder + QStringLiteral("/wrangler.toml"))) {
        if (auto name = tomlName(*toml))
            return name;
    }
    for (const QString& file : {QStringLiteral("/wrangler.json"), QStringLiteral("/wrangler.jsonc")}) {
        if (const auto json = readText(folder + file)) {
            if (auto name = jsonName(*json))
                return name;
        }
    }
    return std::nullopt;
}

std::set<QString> wranglerNames(const QString& folder)
{
    std::set<QString> names;
    if (auto name = wranglerName(folder))
        names.insert(*name);
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1Char('.')) || entry == QLatin1String("node_modules"))
            continue;
        if (auto name = wranglerName(folder + QLatin1Char('/') + entry))
            names.insert(*name);
    }
    return names;
}

CloudflareMap map(const std::vector<CloudflareProjectRow>& rows, const Cloudflare::Snapshot& snapshot)
{
    std::set<QString> zones;
    for (const Cloudflare::Zone& zone : snapshot.zones)
        zones.insert(zone.name);
    std::set<QString> workers;
    for (const Cloudflare::Worker& worker : snapshot.workers)
        workers.insert(worker.name);
    // Absent Pages data is treated as an empty list, so the loop over it does nothing.
    const std::vector<Cloudflare::PagesProject> pages = snapshot.pages.value_or(
        std::vector<Cloudflare::PagesProject>());

    CloudflareMap result;
    for (const CloudflareProjectRow& row : rows) {
        for (const QString& host : ServedHosts::hostnames(row.path))
            addToZone(result, zones, host, row.id);
        const std::set<QString> names = wranglerNames(row.path);
        for (const QString& name : names) {
            // A configured name that no Worker of the snapshot bears makes no entry.
            if (workers.contains(name))
                result.workerProjects[name] = row.id;
        }
        // Either match is enough for a Pages project: its exact name among the Wrangler names, or
        // its squashed name equal to the squashed folder name.
        const QString folderKey = ZurufRouter::squash(QFileInfo(row.path).fileName());
        for (const Cloudflare::PagesProject& project : pages) {
            if (!names.contains(project.name) && ZurufRouter::squash(project.name) != folderKey)
                continue;
            for (const QString& domain : project.domains)
                addToZone(result, zones, domain, row.id);
        }
    }
    return result;
}

} // namespace tavrin::CloudflareMapping
