// The automation bridge's snapshot over a large store, on the GUI thread: 1,000 projects, 300
// prompts (each linked for both agents, so the linked count reads two links apiece) and 500
// disk offers, every registered key captured. The peer writes the same per-project and offer
// lines and the same number of further keys into a map of its own, on the same clock.

#include "Tavrin/Analyses/PromptLibrary.h"
#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "common/Defaults.h"

#include <QApplication>
#include <QDir>
#include <QUuid>

#include <QCoro/QCoroTask>

using namespace tavrin;

namespace {

const int projects = tavrin::bench::sized(1000, 50);
const int prompts = tavrin::bench::sized(300, 20);
const int offers = tavrin::bench::sized(500, 20);
const int repeats = tavrin::bench::sized(10, 1);

// Makes the project rows that both the store and the peer read. Row 250, for example, is
// project-0250 with score 50 and 10 stale days.
std::vector<FolderCache> portfolio()
{
    std::vector<FolderCache> rows;
    for (int n = 0; n < projects; ++n) {
        FolderCache row;
        row.id = QUuid::createUuid();
        // The padding to four digits makes the text order of the names match their numbers, and
        // distinct names give each project a key of its own in the peer's map.
        row.displayName = QStringLiteral("project-%1").arg(n, 4, 10, QLatin1Char('0'));
        row.path = QStringLiteral("/bench/") + row.displayName;
        WibbeltData data;
        data.projectPath = row.path;
        data.scoring.overallGemScore = n % 100;
        data.git.staleDays = n % 30;
        // Has to be set in every row together with the score and the stale days, because
        // peerCapture dereferences all three without a check.
        row.data = data;
        rows.push_back(row);
    }
    return rows;
}

// The kinds take turns through allKinds(), the sizes grow from 1,000 bytes in steps of 1,000, and
// every tenth offer is blocked: 50 of 500.
std::vector<DiskOffer> diskOffers()
{
    std::vector<DiskOffer> list;
    for (int n = 0; n < offers; ++n) {
        DiskOffer offer;
        offer.kind = DiskOffer::allKinds()[std::size_t(n) % DiskOffer::allKinds().size()];
        offer.key = QStringLiteral("offer-%1").arg(n);
        offer.title = QStringLiteral("Offer %1").arg(n);
        offer.bytes = 1000 * qint64(n + 1);
        if (n % 10 == 0)
            offer.blocked = QStringLiteral("in use");
        list.push_back(offer);
    }
    return list;
}

// What the peer writes: the lines of the same rows, and plain keys up to the snapshot's size.
QMap<QString, QString> peerCapture(const std::vector<FolderCache>& rows, const std::vector<DiskOffer>& list,
                                   qsizetype keys)
{
    QMap<QString, QString> s;
    for (const FolderCache& row : rows)
        s[u"project."_qs + row.displayName] = u"score="_qs + QString::number(*row.data->scoring.overallGemScore)
            + u" tier=Entdeckt stale="_qs + QString::number(*row.data->git.staleDays)
            + u" retired=false suggestRetire=false"_qs;
    QStringList lines;
    for (const DiskOffer& offer : list)
        lines << DiskOffer::toString(offer.kind) + u':' + QString::number(int(offer.tier)) + u':' + offer.title;
    s[u"diskoffers"_qs] = lines.join(u'|');
    // Filling starts at the current size, so 1,000 projects and the offers line make key.1001 the
    // first extra key. Each name is new, so every pass adds one entry and the map ends at exactly
    // `keys`. If `keys` were smaller than what is already there, nothing would be added and the
    // size check in main would fail.
    for (qsizetype n = s.size(); n < keys; ++n)
        s[u"key."_qs + QString::number(n)] = QString::number(n);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::isolateHome(bench::scratchDir());
    bench::header(QStringLiteral("automation snapshot over %1 projects, %2 linked prompts and %3 disk offers, on the "
                                 "GUI thread; peer: the same project and offer lines and as many further keys "
                                 "into a map, with no store, slices or links read")
                      .arg(projects)
                      .arg(prompts)
                      .arg(offers));
    // The order of these objects matters: the store is built on the ledger, and the registry and
    // the provider on the store. Locals are destroyed in reverse, so each one outlives what was
    // built on it.
    DecisionLedgerStore ledger(QDir(bench::scratchDir()).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    MainRegistry registry(store);
    QuillonKitService kit(Defaults(QStringLiteral("snapshot-capture-bench")));
    registerMainFeatures(registry, kit);
    // Kept as a local because the peer later writes its lines from the same rows, as it does from
    // the offer list.
    const std::vector<FolderCache> rows = portfolio();
    store.setCachedFolders(rows);
    const std::vector<DiskOffer> list = diskOffers();
    store.slice<DevSpaceStore>().setDiskOffers(list);
    const PromptLibrary library = store.slice<PromptLibraryStore>().promptLibrary();
    for (int n = 0; n < prompts; ++n)
        library.save({QStringLiteral("prompt-%1").arg(n), QStringLiteral("one line"), QStringLiteral("Do it.")},
                     std::nullopt);
    // Blocks until the reload coroutine has finished, so that the first capture below sees the
    // prompts just saved.
    QCoro::waitFor(store.slice<PromptLibraryStore>().reloadPrompts());

    const WibbeltStateProvider provider(store, &registry);
    // One fixed time is passed to every capture, so repeated runs do not differ by the clock.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T08:15:00Z"), Qt::ISODate);
    // This first capture is not timed. It serves the checks on the store's content and gives the
    // number of keys that the peer has to match.
    QMap<QString, QString> snapshot = provider.capture(now);
    if (snapshot.value(QStringLiteral("projects")) != QString::number(projects))
        bench::fail(QStringLiteral("the snapshot counts %1 projects").arg(snapshot.value(QStringLiteral("projects"))));
    if (snapshot.value(QStringLiteral("prompts.linked")) != QString::number(prompts))
        bench::fail(
            QStringLiteral("the snapshot links %1 prompts").arg(snapshot.value(QStringLiteral("prompts.linked"))));
    // The offers are joined by '|', so 500 of them have 499 separators.
    if (snapshot.value(QStringLiteral("diskoffers")).count(u'|') != offers - 1)
        bench::fail(QStringLiteral("the snapshot lists other offers than the %1 given").arg(offers));
    const qsizetype keys = snapshot.size();
    const double system = bench::timeBest(repeats, [&] { snapshot = provider.capture(now); });
    QMap<QString, QString> peer;
    const double peerSeconds = bench::timeBest(repeats, [&] { peer = peerCapture(rows, list, keys); });
    // Equal sizes show that both sides built maps with the same number of entries; the contents of
    // the extra keys are not compared.
    if (peer.size() != keys)
        bench::fail(QStringLiteral("the peer wrote %1 keys, the snapshot %2").arg(peer.size()).arg(keys));
    bench::report(QStringLiteral("snapshot capture (%1 keys)").arg(keys), system, peerSeconds,
                  QStringLiteral("the same lines into a plain map"),
                  bench::Aim::reference(QStringLiteral("under 50 ms")));
    return 0;
}
