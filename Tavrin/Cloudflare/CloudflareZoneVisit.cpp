/*
 * Holds what one visit to a zone has read and feeds it from coroutines that run on the store.
 * show() sets the zone and clears the earlier answers; readState(), readPaths() and runChange()
 * each carry their own zone across the wait and compare it with m_zoneId before storing anything.
 * Listeners get changed() both when work starts and when an answer is kept.
 */
#include "Tavrin/Cloudflare/CloudflareZoneVisit.h"

#include <algorithm>

namespace tavrin {

CloudflareZoneVisit::CloudflareZoneVisit(CloudflareStore& cloudflare, QObject* parent)
    : QObject(parent), m_cloudflare(cloudflare)
{
}

std::optional<Cloudflare::Zone> CloudflareZoneVisit::zone() const
{
    const auto& snapshot = m_cloudflare.snapshot();
    if (!snapshot)
        return std::nullopt;
    const auto found = std::find_if(snapshot->zones.begin(), snapshot->zones.end(),
                                    [&](const Cloudflare::Zone& zone) { return zone.id == m_zoneId; });
    // Returns a copy, so the caller's zone stays usable when the store replaces its snapshot.
    return found == snapshot->zones.end() ? std::nullopt : std::optional(*found);
}

void CloudflareZoneVisit::show(const QString& zoneId)
{
    m_zoneId = zoneId;
    m_state.reset();
    m_paths.reset();
    m_actResult.reset();
    // What runs for the zone before answers for it alone; its end is dropped.
    m_loading = false;
    m_acting = false;
    // Announced before the read starts, so the page drops the previous zone's values even if the
    // new zone is not in the snapshot and nothing is read.
    Q_EMIT changed();
    if (const auto found = zone())
        readState(*found);
}

void CloudflareZoneVisit::loadPaths()
{
    // An empty list counts as loaded, so a further call does nothing until show() resets the
    // paths.
    if (m_loading || m_paths)
        return;
    m_loading = true;
    Q_EMIT changed();
    readPaths(m_zoneId);
}

void CloudflareZoneVisit::act(Cloudflare::Act what)
{
    const auto found = zone();
    if (!found || m_acting)
        return;
    m_acting = true;
    m_actResult.reset();
    Q_EMIT changed();
    runChange(what, *found);
}

QCoro::Task<> CloudflareZoneVisit::readState(Cloudflare::Zone zone)
{
    // The object may be destroyed during the wait. The QPointer is then null, and no member may be
    // touched before it has been tested.
    QPointer self(this);
    ++m_unanswered;
    std::optional<Cloudflare::ZoneState> state = co_await m_cloudflare.zoneState(zone);
    if (!self)
        co_return;
    // Counted down before the zone is compared, so that a dropped answer is counted as answered
    // too.
    --m_unanswered;
    if (zone.id != m_zoneId)
        co_return;
    m_state = std::move(state);
    Q_EMIT changed();
}

QCoro::Task<> CloudflareZoneVisit::readPaths(QString zoneId)
{
    QPointer self(this);
    ++m_unanswered;
    std::optional<std::vector<Cloudflare::ErrorPath>> paths = co_await m_cloudflare.errorPaths(zoneId);
    if (!self)
        co_return;
    --m_unanswered;
    if (zoneId != m_zoneId)
        co_return;
    // Paths that cannot be read are told like none.
    m_paths = paths.value_or(std::vector<Cloudflare::ErrorPath>());
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> CloudflareZoneVisit::runChange(Cloudflare::Act what, Cloudflare::Zone zone)
{
    QPointer self(this);
    ++m_unanswered;
    const std::pair<bool, QString> outcome = co_await m_cloudflare.act(what, zone);
    if (!self)
        co_return;
    if (zone.id != m_zoneId) {
        --m_unanswered;
        co_return;
    }
    // The outcome is announced before the second read, while m_acting stays true until the fresh
    // state is in; act() refuses another change for that long. Both waits count as one unanswered
    // item.
    m_actResult = outcome.second;
    Q_EMIT changed();
    std::optional<Cloudflare::ZoneState> state = co_await m_cloudflare.zoneState(zone);
    if (!self)
        co_return;
    --m_unanswered;
    if (zone.id != m_zoneId)
        co_return;
    m_state = std::move(state);
    m_acting = false;
    Q_EMIT changed();
}

} // namespace tavrin
