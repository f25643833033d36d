/*
 * Finds what retired projects still hold, prices it and words the result. scan() first reads every
 * distinct folder and notes who uses each service and domain, and builds items only afterwards,
 * because sharing can be judged only once all folders are known. sum() then sets the items against
 * a project's amounts, and the wording functions work from such a sum or a plain amount. A service
 * that others use stays listed with their names but is not priced, whereas a domain that others
 * serve is not listed at all.
 */
#include "Tavrin/Projects/CostRadar.h"

#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "common/RegistrableDomain.h"
#include "portfolio-library/ServedHosts.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tavrin::CostRadar {

namespace {

// Both strings are part of the keys under which amounts are booked. Changing either would separate
// booked domain amounts from their items.
const QString domainProvider = QStringLiteral("Domain");
const QString keyDot = QStringLiteral("·");

QString domainKey(const QString& domain)
{
    return domainProvider + keyDot + domain;
}

// Who uses each service key and each registrable domain, over every folder read.
struct Users {
    // The sets hold full paths, so two folders of the same name in different places count as two
    // users.
    QHash<QString, QSet<QString>> byKey;
    QHash<QString, QSet<QString>> byDomain;
};

QStringList folderNamesOf(const QSet<QString>& paths, const QString& own)
{
    QStringList names;
    for (const QString& path : paths) {
        if (path != own)
            names << QFileInfo(path).fileName();
    }
    // A QSet has no dependable order. Without sorting, two equal scans could produce items that
    // compare as different.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<CostItem> serviceItems(const QString& path, const std::vector<CloudTrace>& traces, const Users& users)
{
    std::vector<CostItem> items;
    for (const CloudTrace& trace : traces) {
        const QString key = trace.id();
        items.push_back({key, CostItem::Kind::Service, trace.provider, trace.detail, trace.link,
                         folderNamesOf(users.byKey.value(key), path)});
    }
    return items;
}

// Domains only this folder serves; one any other known project serves is left out entirely.
std::vector<CostItem> domainItems(const QString& path, const QStringList& hosts, const Users& users)
{
    QStringList domains;
    for (const QString& host : hosts) {
        const QString domain = registrableDomain(host);
        if (!domains.contains(domain) && users.byDomain.value(domain) == QSet<QString>{path})
            domains << domain;
    }
    std::sort(domains.begin(), domains.end());
    std::vector<CostItem> items;
    for (const QString& domain : domains)
        items.push_back({domainKey(domain), CostItem::Kind::Domain, domainProvider, domain, std::nullopt, {}});
    return items;
}

} // namespace

const QSet<QString>& paidProviders()
{
    static const QSet<QString> providers{
        QStringLiteral("Supabase"), QStringLiteral("Firebase"), QStringLiteral("Cloudflare"), QStringLiteral("Vercel"),
        QStringLiteral("Netlify"),  QStringLiteral("Fly.io"),   QStringLiteral("Expo")};
    return providers;
}

std::vector<CloudTrace> services(const QString& projectPath)
{
    std::vector<CloudTrace> paid;
    for (CloudTrace& trace : CloudTraceScanner::scanFiles(projectPath)) {
        // Traces of other providers are dropped here, so they neither become items nor count
        // towards sharing.
        if (paidProviders().contains(trace.provider))
            paid.push_back(std::move(trace));
    }
    return paid;
}

FolderReading readFolder(const QString& path)
{
    return {ServedHosts::hostnames(path), services(path)};
}

std::vector<CostProject> scan(const std::vector<CostCandidate>& candidates, const QStringList& allPaths,
                              FolderReader read)
{
    // Candidates are collected even if `allPaths` lacks them, because the last loop needs a
    // reading for each one.
    QStringList paths;
    QSet<QString> seen;
    for (const CostCandidate& candidate : candidates) {
        if (!seen.contains(candidate.path)) {
            seen.insert(candidate.path);
            paths << candidate.path;
        }
    }
    for (const QString& path : allPaths) {
        if (!seen.contains(path)) {
            seen.insert(path);
            paths << path;
        }
    }
    QHash<QString, FolderReading> readings;
    Users users;
    for (const QString& path : paths) {
        FolderReading reading = read(path);
        // Several hosts under one domain add the same path again, which the set absorbs, so a
        // folder never appears to share with itself.
        for (const QString& host : reading.hosts)
            users.byDomain[registrableDomain(host)].insert(path);
        for (const CloudTrace& trace : reading.services)
            users.byKey[trace.id()].insert(path);
        // The reading is moved away here, so this has to stay after the two loops that use it.
        readings.insert(path, std::move(reading));
    }
    std::vector<CostProject> projects;
    for (const CostCandidate& candidate : candidates) {
        // Each candidate's path was read above, so this lookup finds an entry and does not insert
        // an empty one.
        const FolderReading& reading = readings[candidate.path];
        std::vector<CostItem> items = serviceItems(candidate.path, reading.services, users);
        for (CostItem& domain : domainItems(candidate.path, reading.hosts, users))
            items.push_back(std::move(domain));
        if (!items.empty())
            projects.push_back({candidate.id, candidate.name, candidate.path, candidate.state, std::move(items)});
    }
    return projects;
}

// A service booked at 20, an unbooked service and an unbooked domain give known 21, unknown 1 and
// estimated true.
CostSum sum(const std::vector<CostItem>& items, const Amounts& book)
{
    CostSum total;
    for (const CostItem& item : items) {
        if (!item.sharedWith.isEmpty())
            continue;
        // A booking of 0 counts as known, and a booked domain is no longer an estimate.
        if (const auto booked = book.constFind(item.id); booked != book.constEnd()) {
            total.known += *booked;
        } else if (item.kind == CostItem::Kind::Domain) {
            total.known += 1;
            total.estimated = true;
        } else {
            ++total.unknown;
        }
    }
    return total;
}

QString euro(double amount)
{
    // Amounts within half a cent of a whole number drop their decimals: 11.997 reads "€12", while
    // 12.01 keeps both places.
    const bool whole = std::fabs(amount - std::round(amount)) < 0.005;
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toCurrencyString(amount, QStringLiteral("€"), whole ? 0 : 2);
}

std::optional<SidebarHint> monthlyBadge(std::optional<double> euros)
{
    if (!euros || *euros <= 0)
        return std::nullopt;
    return SidebarHint{euro(*euros), false};
}

QString shortText(const CostSum& sum)
{
    // A known zero with nothing open falls through and reads "€0"; the question mark alone is for
    // sums with no amount at all yet.
    if (sum.known == 0 && sum.unknown > 0)
        return QStringLiteral("?");
    return (sum.estimated ? QStringLiteral("≈ ") : QString()) + euro(sum.known)
        + (sum.unknown > 0 ? QStringLiteral(" + ?") : QString());
}

std::optional<QString> hint(const std::vector<CostItem>& items, const Amounts& book)
{
    // Tells a project whose items are all shared, which gets no hint, from one whose own items
    // merely have no amount.
    const bool holdsAny = std::any_of(items.begin(), items.end(),
                                      [](const CostItem& item) { return item.sharedWith.isEmpty(); });
    if (!holdsAny)
        return std::nullopt;
    const CostSum total = sum(items, book);
    // Services without a booking and services booked as free both end here, since neither gives a
    // figure to show.
    if (!(total.known > 0))
        return QStringLiteral("Cloud services");
    // An estimate counts as a lower bound here, while shortText() marks it with "≈". A service at
    // 20 plus an unbooked domain reads "at least €21/month".
    const bool atLeast = total.unknown > 0 || total.estimated;
    return (atLeast ? QStringLiteral("at least ") : QString()) + euro(total.known) + QStringLiteral("/month");
}

} // namespace tavrin::CostRadar
