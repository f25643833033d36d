/*
 * Lets the automation bridge drive and read the disk offers and the developer space of one store.
 * The actions start scans, seed the offer list or queue offers, and the snapshot writer turns the
 * same slice into flat text keys. Scans outlast the action that starts them, so a caller waits for
 * the two busy keys to turn false before it reads results. The slice is looked up anew on each
 * call: without it the actions fail, while the snapshot writes empty values.
 */
#include "Tavrin/DevSpace/DevSpaceBridge.h"

#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/DevSpace/OfferSeed.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/BoundedRead.h"

#include <QSet>

namespace tavrin::DevSpaceBridge {

namespace {

using Parameters = BridgeAction::Parameters;

const QString sliceGone = QStringLiteral("the disk offers have gone");

// Splits a comma-separated parameter and trims each part, so "a, b" gives the set {a, b}. An
// absent parameter gives an empty set, which selects nothing.
QSet<QString> listParameter(const Parameters& parameters, const QString& key)
{
    const QStringList items =
        ActionParameters::text(parameters, key).value_or(QString()).split(u',', Qt::SkipEmptyParts);
    QSet<QString> set;
    for (const QString& item : items)
        set.insert(item.trimmed());
    return set;
}

// Both scans run on after the return, so the ok says only that they were started, not that new
// results are there.
ActionResult devSpaceScan(WibbeltStore& store)
{
    auto* slice = store.findSlice<DevSpaceStore>();
    if (!slice)
        return ActionResult::failed(sliceGone);
    slice->scanDevSpace(); // detached: "devspace.measuring" tells when it ended
    slice->scanOffers(); // detached: "diskoffers.scanning" tells when it ended
    return ActionResult::ok(QStringLiteral("dev space scan started"));
}

ActionResult offersFree(WibbeltStore& store, const Parameters& parameters)
{
    auto* slice = store.findSlice<DevSpaceStore>();
    if (!slice)
        return ActionResult::failed(sliceGone);
    const QSet<QString> ids = listParameter(parameters, QStringLiteral("ids"));
    const QSet<QString> kinds = listParameter(parameters, QStringLiteral("kinds"));
    std::vector<FreeWork> works;
    for (const DiskOffer& offer : slice->diskOffers()) {
        // An offer named by id is queued even when it is blocked; the blocked test holds only for
        // the choice by kind. An offer matched both ways is still queued once, and no match at all
        // is answered with "0 queued".
        const bool chosen = ids.contains(offer.id())
            || (kinds.contains(DiskOffer::toString(offer.kind)) && !offer.blocked);
        if (chosen)
            works.push_back(FreeWork::disk(offer));
    }
    slice->enqueue(works);
    return ActionResult::ok(QString::number(works.size()) + QStringLiteral(" queued"));
}

ActionResult offersSeed(WibbeltStore& store, const Parameters& parameters)
{
    auto* slice = store.findSlice<DevSpaceStore>();
    if (!slice)
        return ActionResult::failed(sliceGone);
    // The read comes before the list is replaced, so an unreadable file leaves the current offers
    // as they were.
    const std::optional<QByteArray> bytes = files::readAll(
        ActionParameters::text(parameters, QStringLiteral("file")).value_or(QString()), files::cap::projectFile);
    if (!bytes)
        return ActionResult::failed(QStringLiteral("file not readable"));
    slice->setDiskOffers(OfferSeed::parse(QString::fromUtf8(*bytes)));
    return ActionResult::ok(QString::number(slice->diskOffers().size()) + QStringLiteral(" rows"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The lambdas outlive this call and keep this pointer, so the store has to outlive the
    // returned table.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("devSpaceScan"),
         BridgeAction::now(ActionClass::reads, [reached](const Parameters&) { return devSpaceScan(*reached); })},
        {QStringLiteral("offersSeed"),
         BridgeAction::now(ActionClass::changesData,
                           [reached](const Parameters& parameters) { return offersSeed(*reached, parameters); })},
        // Removed folders and pruned images do not come back from inside the program.
        {QStringLiteral("offersFree"),
         BridgeAction::now(ActionClass::destructive,
                           [reached](const Parameters& parameters) { return offersFree(*reached, parameters); })},
    };
}

// Adds the bytes to the name of a done or trashed state, as in "(1200)", and the reason to a
// skipped one; other states give the bare name.
QString stateText(const FreeState& state)
{
    switch (state.kind) {
    case FreeState::Kind::done:
    case FreeState::Kind::trashed:
        return state.name() + u'(' + QString::number(state.bytes) + u')';
    case FreeState::Kind::skipped:
        return state.name() + u'(' + state.reason + u')';
    default:
        break;
    }
    return state.name();
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    const auto* slice = store.findSlice<DevSpaceStore>();
    QStringList offers;
    qint64 blocked = 0;
    QStringList states;
    // Without a slice the lists stay empty and the numbers 0, yet the keys below are still
    // written, so a reader finds the same set of keys either way.
    if (slice) {
        for (const DiskOffer& offer : slice->diskOffers()) {
            offers.append(DiskOffer::toString(offer.kind) + u':' + QString::number(int(offer.tier)) + u':'
                          + offer.title);
            blocked += offer.blocked ? 1 : 0;
        }
        for (const FreeJob& job : slice->freeQueue().jobs())
            states.append(job.work.key() + u'=' + stateText(job.state));
    }
    snapshot[QStringLiteral("diskoffers")] = offers.join(u'|');
    snapshot[QStringLiteral("diskoffers.blocked")] = SnapshotText::number(blocked);
    snapshot[QStringLiteral("diskoffers.scanning")] = SnapshotText::truth(slice && slice->offerScanRunning());
    snapshot[QStringLiteral("free.open")] = SnapshotText::number(slice ? qint64(slice->freeQueue().open().size()) : 0);
    snapshot[QStringLiteral("free.jobs")] = SnapshotText::number(slice ? qint64(slice->freeQueue().jobs().size()) : 0);
    snapshot[QStringLiteral("free.states")] = states.join(u'|');
    const std::optional<DevSpace::Report> devSpace = slice ? slice->devSpaceReport() : std::nullopt;
    // An empty report stands in when there is none, so the keys below need no separate case. The
    // reference points at one of two locals, which both last to the end of the function.
    const DevSpace::Report none;
    const DevSpace::Report& report = devSpace ? *devSpace : none;
    snapshot[QStringLiteral("devspace.measuring")] = SnapshotText::truth(slice && slice->devSpaceMeasuring());
    snapshot[QStringLiteral("devspace.items")] = SnapshotText::number(qint64(report.items.size()));
    snapshot[QStringLiteral("devspace.idle")] = SnapshotText::number(
        qint64(report.itemsAt(DevSpace::Tier::wahrscheinlich, std::nullopt, now).size()));
    snapshot[QStringLiteral("devspace.idleBytes")] = SnapshotText::number(
        report.bytesAt(DevSpace::Tier::wahrscheinlich, std::nullopt, now));
    snapshot[QStringLiteral("devspace.offered")] = SnapshotText::number(qint64(report.offered().size()));
    snapshot[QStringLiteral("devspace.offeredBytes")] = SnapshotText::number(report.offeredBytes());
    // Covers the kinds that never hold an item here too, so the keys do not depend on the system.
    for (DevSpace::Kind kind : DevSpace::allKinds)
        snapshot[QStringLiteral("devspace.") + enumToString(kind)] = QStringLiteral("total=")
            + QString::number(report.bytes(kind)) + QStringLiteral(" offered=")
            + QString::number(report.offeredBytes(kind));
    snapshot[QStringLiteral("free.freed")] = SnapshotText::number(slice ? slice->freedToday().bytes : 0);
}

} // namespace

} // namespace tavrin::DevSpaceBridge

namespace tavrin {

// The header's extern declaration gives this constant external linkage; without that include a
// const at namespace scope would be private to this source.
const BridgeFeature devSpaceBridge{&DevSpaceBridge::all, &DevSpaceBridge::writeKeys};

} // namespace tavrin
