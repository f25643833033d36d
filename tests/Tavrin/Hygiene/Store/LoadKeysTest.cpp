/*
 * Checks the text that hygieneBridge writes under the load keys, once for a store without a sample
 * and once for a sample with chosen numbers. Each test attaches a LoadStore to a fresh fixture and
 * reads the map that keys() returns. The second test supplies its own snapshot peer and has to
 * wait for takeLoadSnapshot before it reads the keys, or there would be no sample to write.
 */
#include "Tavrin/Hygiene/HygieneBridge.h"
#include "Tavrin/Hygiene/LoadStore.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin;

namespace {

const QString dartAnalyzer = QStringLiteral("Dart analyzer of an editor or agent. It starts again when needed.");

// The count comes from pids, so it has to be read before the list is moved away. Each group starts
// with an explanation; a caller that wants a group without one resets it afterwards.
LoadWatch::Group loadGroup(const char* name, double cpu, qint64 rss, QList<qint64> pids, bool stoppable,
                           bool underSession)
{
    LoadWatch::Group made;
    made.name = QString::fromUtf8(name);
    made.count = int(pids.size());
    made.cpu = cpu;
    made.rss = rss;
    made.pids = std::move(pids);
    made.explanation = ProcessExplainer::Explanation{dartAnalyzer, stoppable};
    made.underSession = underSession;
    return made;
}

QMap<QString, QString> keys(const WibbeltStore& store)
{
    QMap<QString, QString> written;
    hygieneBridge.writeKeys(written, store, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    return written;
}

} // namespace

class LoadKeysTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beforeTheFirstSample()
    {
        test::StoreFixture fixture;
        fixture.store().attach<LoadStore>(LoadPeers{});
        const QMap<QString, QString> written = keys(fixture.store());
        // The fallback "absent" tells a key that was never written from one written empty, as
        // load.explained is here.
        QCOMPARE(written.value(u"load.cpu"_qs, u"absent"_qs), u"-"_qs);
        QCOMPARE(written.value(u"load.top"_qs, u"absent"_qs), u"-"_qs);
        QCOMPARE(written.value(u"load.explained"_qs, u"absent"_qs), QString());
        QCOMPARE(written.value(u"load.memoryTop"_qs, u"absent"_qs), u"-"_qs);
    }

    void aSampleAsWritten()
    {
        test::StoreFixture fixture;
        LoadPeers peers;
        peers.snapshot = [](const std::vector<SessionWatch::Project>&, const QStringList&, int, const QDateTime&,
                            std::stop_token) {
            LoadWatch::Snapshot taken;
            // 62.5 percent, written as 63.
            taken.cpuShare = 0.625;
            LoadWatch::Group vite = loadGroup("node", 143.4, 0, {7, 8, 9}, false, false);
            vite.project = u"shop"_qs;
            vite.parent = u"vite"_qs;
            vite.explanation.reset();
            // Of these four, load.top names the first three, with 143.4 written as 143 and 20.5 as
            // 21. Although b, c and d are explained, load.explained leaves them out: it draws on
            // byMemory.
            taken.byCPU = {vite, loadGroup("b", 60, 0, {2}, false, false), loadGroup("c", 20.5, 0, {3}, false, false),
                           loadGroup("d", 9, 0, {4}, false, false)};
            LoadWatch::Group plain = loadGroup("java", 1, 1'610'612'736, {11}, false, false);
            plain.explanation.reset();
            // Sizes count in steps of 1024, so 1'610'612'736 bytes read 1.5 GB. The fourth group,
            // gone, is missing from load.memoryTop but still stands in load.explained.
            taken.byMemory = {plain, loadGroup("dart", 1, 314'572'800, {5}, true, false),
                              loadGroup("agent", 1, 209'715'200, {6}, true, true),
                              loadGroup("gone", 1, 204'800'000, {}, true, false)};
            return taken;
        };
        LoadStore& load = fixture.store().attach<LoadStore>(peers);
        QCoro::waitFor(load.takeLoadSnapshot());
        const QMap<QString, QString> written = keys(fixture.store());
        QCOMPARE(written.value(u"load.cpu"_qs), u"63"_qs);
        QCOMPARE(written.value(u"load.top"_qs), u"node ×3 in shop (from vite) — 143% | b — 60% | c — 21%"_qs);
        QCOMPARE(written.value(u"load.memoryTop"_qs), u"java — 1.5 GB | dart — 300.0 MB | agent — 200.0 MB"_qs);
        // Only explained groups; only the one that may be stopped, runs under no session and has a
        // process left carries the mark.
        QCOMPARE(written.value(u"load.explained"_qs),
                 u"dart: "_qs + dartAnalyzer + u" [stop] | agent: "_qs + dartAnalyzer + u" | gone: "_qs + dartAnalyzer);
    }
};

TAVRIN_TEST(LoadKeysTest)
#include "LoadKeysTest.moc"
