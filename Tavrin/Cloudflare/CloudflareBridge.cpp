/*
 * Connects the Cloudflare slice of the store to the automation bridge, with one action that scans
 * and one function that writes snapshot keys. Both look the slice up in the store when they are
 * called, so nothing here holds on to it between calls. They cope with a slice that is not there:
 * the action fails with a message, the keys get fallback values.
 */
#include "Tavrin/Cloudflare/CloudflareBridge.h"

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::CloudflareBridge {

namespace {

using Parameters = BridgeAction::Parameters;

// Succeeds while a snapshot is held, also one kept from an earlier scan; says the scan's error
// when it left one.
QCoro::Task<ActionResult> cloudflareScan(WibbeltStore* store)
{
    // The slice can be destroyed while the coroutine is suspended in the scan. The QPointer then
    // becomes null, which is why it is tested again after the co_await.
    QPointer<CloudflareStore> cloudflare(store->findSlice<CloudflareStore>());
    if (!cloudflare)
        co_return ActionResult::failed(QStringLiteral("the Cloudflare pages have gone"));
    co_await cloudflare->scanCloudflare(true);
    if (!cloudflare)
        co_return ActionResult::failed(QStringLiteral("the Cloudflare pages have gone"));
    // A reference into the slice, valid here because nothing suspends between the second test and
    // the co_return.
    const auto& snapshot = cloudflare->snapshot();
    const QString message = cloudflare->error().value_or(
        QString::number(snapshot ? snapshot->zones.size() : 0) + QStringLiteral(" zones, ")
        + QString::number(cloudflare->findings().size()) + QStringLiteral(" findings"));
    co_return snapshot ? ActionResult::ok(message) : ActionResult::failed(message);
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The action captures this pointer and may run long after all() has returned, so the store
    // must outlive the map.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("cloudflareScan"),
         {ActionClass::reads, [reached](const Parameters&) { return cloudflareScan(reached); }}},
    };
}

// The four keys are written on every call. Without a slice or snapshot the counts are 0 and the
// source is SnapshotText::absent; without findings their titles join to an empty string.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    const auto* cloudflare = store.findSlice<CloudflareStore>();
    const auto* read = cloudflare && cloudflare->snapshot() ? &*cloudflare->snapshot() : nullptr;
    snapshot[QStringLiteral("cloudflare.zones")] = SnapshotText::number(read ? qint64(read->zones.size()) : 0);
    snapshot[QStringLiteral("cloudflare.workers")] = SnapshotText::number(read ? qint64(read->workers.size()) : 0);
    QStringList titles;
    if (cloudflare) {
        for (const Cloudflare::Finding& finding : cloudflare->findings())
            titles << finding.title;
    }
    snapshot[QStringLiteral("cloudflare.findings")] = titles.join(QStringLiteral(" | "));
    snapshot[QStringLiteral("cloudflare.source")] = read ? read->tokenSource : SnapshotText::absent;
}

} // namespace

} // namespace tavrin::CloudflareBridge

namespace tavrin {

const BridgeFeature cloudflareBridge{&CloudflareBridge::all, &CloudflareBridge::writeKeys};

} // namespace tavrin
