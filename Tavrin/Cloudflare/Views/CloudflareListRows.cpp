/*
 * Turns the Cloudflare store's state into list rows, keys and routes, without keeping any changing
 * state of its own. rows() is the entry point: without a snapshot it returns early, otherwise it
 * appends section by section to one vector, so the call order is the order on screen. Row keys
 * carry a prefix per kind, such as "zone:" or "worker:", which keeps two entries of different
 * kinds apart even if the rest of their keys is equal.
 */
#include "Tavrin/Cloudflare/Views/CloudflareListRows.h"

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "common/Formatters.h"
#include "common/Text.h"
#include "portfolio-library/Cloudflare/CloudflareAdvisor.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::CloudflareListRows {

namespace {

const QString separator = QStringLiteral(" · ");

QString zoneRoute(const QString& zoneId)
{
    return MainRoute::of(RouteKind::CloudflareZone, zoneId);
}

RowMark dot(const QColor& color)
{
    return RowMark::status(color);
}

RowMark findingDot(const Cloudflare::Finding& finding)
{
    return dot(finding.kind == Cloudflare::Finding::Kind::Quiet ? Color::systemOrange() : Color::systemRed());
}

// Takes the first finding whose subject is the zone's id, so with several findings on one zone
// their order decides the colour. No finding means no mark.
std::optional<RowMark> ring(const Cloudflare::Zone& zone, const std::vector<Cloudflare::Finding>& findings)
{
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [&](const Cloudflare::Finding& finding) { return finding.subject == zone.id; });
    if (found == findings.end())
        return std::nullopt;
    return findingDot(*found);
}

void addStandsOut(std::vector<ListRow>& rows, const CloudflareStore& cloudflare)
{
    // The snapshot must be present: it is dereferenced unchecked, and rows() calls this only after
    // its own check.
    std::vector<Cloudflare::Advice> kept = Cloudflare::advice(*cloudflare.snapshot());
    // Info advice is dropped before the empty test, so an account with no findings and nothing but
    // Info advice gets no heading.
    std::erase_if(kept, [](const Cloudflare::Advice& each) { return each.weight == Cloudflare::Advice::Weight::Info; });
    if (cloudflare.findings().empty() && kept.empty())
        return;
    rows.push_back(ListRow::section(QStringLiteral("section:standsOut"), QStringLiteral("Stands out")));
    for (const Cloudflare::Finding& finding : cloudflare.findings())
        rows.push_back(ListRow::item(QStringLiteral("finding:") + finding.id(), finding.title, finding.why,
                                     findingDot(finding), route(finding)));
    for (const Cloudflare::AdviceGroup& group : Cloudflare::grouped(kept)) {
        const Cloudflare::Advice& first = group.items.front();
        // Info is already gone, so whatever isn't Important here is orange. The first item's
        // weight stands for the whole group.
        const RowMark mark = dot(first.weight == Cloudflare::Advice::Weight::Important ? Color::systemRed()
                                                                                       : Color::systemOrange());
        const QString key = QStringLiteral("advice:") + group.key;
        // One affected zone leads straight to that zone's page, several lead to the group page.
        // The same advice for zones A and B becomes one row that counts 2 domains and has "A, B"
        // as its note.
        if (group.items.size() == 1) {
            rows.push_back(ListRow::item(key, first.zoneName + QStringLiteral(": ") + first.title, first.what, mark,
                                         zoneRoute(first.zoneId)));
            continue;
        }
        QStringList names;
        for (const Cloudflare::Advice& item : group.items)
            names << item.zoneName;
        rows.push_back(ListRow::item(
            key,
            first.title + QStringLiteral(" — ")
                + text::counted(qint64(group.items.size()), QStringLiteral("domain"), QStringLiteral("domains")),
            names.join(QStringLiteral(", ")), mark, MainRoute::of(RouteKind::CloudflareAdviceGroup, group.key)));
    }
}

// An advice applied again after an undo is listed twice: the undone entry keys by its time.
QString changeKey(const CloudflareChange& change)
{
    // A standing change with id "7" gets "change:7"; undone at 5,000 ms since the epoch it gets
    // "change:7@5000".
    const QString key = QStringLiteral("change:") + change.id;
    return change.undoneAt ? key + QLatin1Char('@') + QString::number(change.undoneAt->toMSecsSinceEpoch()) : key;
}

void addChanges(std::vector<ListRow>& rows, const CloudflareStore& cloudflare)
{
    if (cloudflare.changes().empty())
        return;
    rows.push_back(ListRow::section(QStringLiteral("section:changed"), QStringLiteral("Just changed")));
    for (const CloudflareChange& change : cloudflare.changes())
        rows.push_back(ListRow::item(changeKey(change), change.zoneName + QStringLiteral(": ") + change.title,
                                     change.note(), dot(change.undoneAt ? Color::systemGray() : Color::systemGreen()),
                                     zoneRoute(change.zoneId)));
}

void addWorkers(std::vector<ListRow>& rows, const Cloudflare::Snapshot& snapshot, bool allWorkers)
{
    rows.push_back(ListRow::section(QStringLiteral("section:workers"), QStringLiteral("Workers")));
    const std::size_t total = snapshot.workers.size();
    // With 20 Workers and allWorkers false this is 12, and the link below offers all 20. With 12
    // or fewer the whole list fits and no link follows.
    const std::size_t shown = allWorkers ? total : std::min<std::size_t>(total, shownWorkers);
    for (std::size_t at = 0; at < shown; ++at) {
        const Cloudflare::Worker& worker = snapshot.workers[at];
        // Both limits must be met: a Worker with 99 requests gets no mark whatever its error rate,
        // one with 100 requests and a rate of 0.05 does.
        const bool failing = worker.requests >= 100 && worker.errorRate() >= 0.05;
        rows.push_back(ListRow::item(QStringLiteral("worker:") + worker.name, worker.name, workerLine(worker),
                                     failing ? std::optional(dot(Color::systemRed())) : std::nullopt,
                                     MainRoute::of(RouteKind::CloudflareWorker, worker.name)));
    }
    if (total > std::size_t(shownWorkers))
        rows.push_back(ListRow::link(
            workersToggleKey(), allWorkers ? QStringLiteral("Fewer") : QStringLiteral("All %1 Workers").arg(total)));
}

} // namespace

// CloudflareList compares the clicked key with this one, so the row and the handler must both take
// it from here.
QString workersToggleKey()
{
    return QStringLiteral("link:workers");
}

std::vector<ListRow> rows(const CloudflareStore& cloudflare, bool allWorkers, const QDateTime& now)
{
    const auto& snapshot = cloudflare.snapshot();
    // While a scan runs, the reading line takes the place of an earlier error. Otherwise the error
    // text, if there is one, replaces the "not read yet" line.
    if (!snapshot) {
        if (cloudflare.scanning())
            return {ListRow::emptyLine(QStringLiteral("Reading your Cloudflare account …"), QStringLiteral("cloud"))};
        // The about page is where a token is entered: it is there before the first reading.
        return {ListRow::emptyLine(cloudflare.error().value_or(QStringLiteral(
                                       "Not read yet. For this Tavrin needs your Wrangler login, a token in Verwahrix "
                                       "or one kept on this desktop.")),
                                   QStringLiteral("cloud")),
                ListRow::item(QStringLiteral("about"), QStringLiteral("Access from this desktop"),
                              QStringLiteral("Keep an API token in the keyring"), std::nullopt,
                              MainRoute::of(RouteKind::CloudflareAbout))};
    }
    std::vector<ListRow> rows{ListRow::item(QStringLiteral("about"), QStringLiteral("What Cloudflare does for you"),
                                            QStringLiteral("In five sentences — with your numbers"), std::nullopt,
                                            MainRoute::of(RouteKind::CloudflareAbout))};
    addStandsOut(rows, cloudflare);
    addChanges(rows, cloudflare);
    rows.push_back(ListRow::section(QStringLiteral("section:domains"), QStringLiteral("Domains")));
    for (const Cloudflare::Zone& zone : snapshot->zones) {
        ListRow row = ListRow::item(QStringLiteral("zone:") + zone.id, zone.name, zoneLine(zone),
                                    ring(zone, cloudflare.findings()), zoneRoute(zone.id));
        row.trailing = zone.plan;
        rows.push_back(std::move(row));
    }
    addWorkers(rows, *snapshot, allWorkers);
    rows.push_back(ListRow::emptyLine(footer(*snapshot, now), QString()));
    return rows;
}

std::optional<QString> firstRoute(const CloudflareStore& cloudflare)
{
    // Findings win over zones and are looked at even without a snapshot. Advice plays no part
    // here, so an account with advice but no findings opens at its first zone.
    if (!cloudflare.findings().empty())
        return route(cloudflare.findings().front());
    if (cloudflare.snapshot() && !cloudflare.snapshot()->zones.empty())
        return zoneRoute(cloudflare.snapshot()->zones.front().id);
    return std::nullopt;
}

QString zoneLine(const Cloudflare::Zone& zone)
{
    QStringList parts{Cloudflare::count(zone.requests) + QStringLiteral(" requests")};
    if (zone.serverErrors >= 1) {
        // Below 0.001 the share is put in words: 1 error in 2,000 requests is 0.0005 and reads
        // "hardly any errors", while 1 in 1,000 is not below the limit and shows a percentage.
        // Testing for requests under 1 first also avoids a division by zero.
        const bool hardlyAny = zone.requests < 1 || double(zone.serverErrors) / double(zone.requests) < 0.001;
        parts << (hardlyAny ? QStringLiteral("hardly any errors")
                            : Cloudflare::percent(double(zone.serverErrors) / double(zone.requests))
                          + QStringLiteral(" errors"));
    }
    if (zone.blocked() >= 1)
        parts << Cloudflare::count(zone.blocked()) + QStringLiteral(" blocked");
    return parts.join(separator);
}

QString workerLine(const Cloudflare::Worker& worker)
{
    // Without requests the share is 0 instead of a division by zero. The words "no errors" hang on
    // the error count, not on this share.
    const double share = worker.requests < 1 ? 0.0 : double(worker.errors) / double(worker.requests);
    return Cloudflare::count(worker.requests) + QStringLiteral(" calls · ")
        + (worker.errors == 0 ? QStringLiteral("no errors") : Cloudflare::percent(share) + QStringLiteral(" errors"));
}

// The subject is used as a Worker's name for WorkerErrors and as a zone id otherwise. A new kind
// with another sort of subject needs its own case here, or it would be routed as a zone.
QString route(const Cloudflare::Finding& finding)
{
    return finding.kind == Cloudflare::Finding::Kind::WorkerErrors
        ? MainRoute::of(RouteKind::CloudflareWorker, finding.subject)
        : zoneRoute(finding.subject);
}

QString footer(const Cloudflare::Snapshot& snapshot, const QDateTime& now)
{
    const QString source = snapshot.tokenSource == QLatin1String("verwahrix")
        ? QStringLiteral("Access with your API token (Verwahrix or this desktop’s keyring).")
        : QStringLiteral("Read access through your Wrangler login.");
    QString text =
        QStringLiteral("Last %1 days, read %2. ").arg(snapshot.days).arg(formatters::relativeNamed(snapshot.at, now))
        + source + QStringLiteral(" Tavrin changes nothing in Cloudflare without your click.");
    if (!snapshot.problems.empty()) {
        QStringList problems;
        for (const QString& problem : snapshot.problems)
            problems << problem;
        text += QStringLiteral(" Unreadable: ") + problems.join(QStringLiteral("; "));
    }
    return text;
}

} // namespace tavrin::CloudflareListRows
