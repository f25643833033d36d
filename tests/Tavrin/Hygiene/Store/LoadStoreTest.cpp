#include "Tavrin/Hygiene/LoadStore.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin;

namespace {

// The load as the test sets it, a clock it moves, and the hints posted.
struct Watch {
    test::StoreFixture fixture;
    double share = 0.9;
    bool busyGroups = true;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QStringList posted;
    LoadStore* load = nullptr;

    Watch()
    {
        LoadPeers peers;
        peers.snapshot = [this](const std::vector<SessionWatch::Project>&, const QStringList&, int, std::stop_token) {
            LoadWatch::Snapshot taken{now, share, {}, {}};
            if (busyGroups)
                taken.byCPU.push_back({QStringLiteral("node"),
                                       QStringLiteral("shop"),
                                       QStringLiteral("vite"),
                                       2,
                                       180.4,
                                       0,
                                       {1, 2},
                                       std::nullopt,
                                       std::nullopt,
                                       false});
            return taken;
        };
        peers.notify = [this](QString title, QString body) -> QCoro::Task<> {
            posted.append(title + u'|' + body);
            co_return;
        };
        peers.now = [this] { return now; };
        peers.cores = 4;
        load = &fixture.store().attach<LoadStore>(peers);
    }
    std::optional<QString> sample(bool force = false) { return QCoro::waitFor(load->sampleLoad(force)); }
};

} // namespace

class LoadStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hintAfterThreeBusySamplesThenAtMostEveryHalfHour()
    {
        Watch w;
        QVERIFY(!w.sample());
        QVERIFY(!w.sample());
        QCOMPARE(
            w.sample(),
            std::optional(QStringLiteral("Computer under heavy load (90% CPU)\nnode ×2 in shop (from vite) — 180%")));
        QCOMPARE(w.posted,
                 QStringList{QStringLiteral("Computer under heavy load (90% CPU)|node ×2 in shop (from vite) — 180%")});
        w.now = w.now.addSecs(LoadStore::hintSpacingSeconds - 1);
        QVERIFY(!w.sample());
        w.now = w.now.addSecs(1);
        QVERIFY(w.sample());
        QCOMPARE(w.posted.size(), 2);
        QCOMPARE(w.load->cpuStreak().count, 5);
    }

    void aQuietSampleStartsTheStreakAgain()
    {
        Watch w;
        w.sample();
        w.sample();
        w.share = 0.5;
        w.sample();
        QCOMPARE(w.load->cpuStreak().count, 0);
        w.share = 0.85; // the threshold itself counts as busy
        w.sample();
        w.sample();
        QVERIFY(!w.load->loadIsHigh(false));
        QVERIFY(w.sample());
        QVERIFY(w.load->loadIsHigh(false));
    }

    void forcedSamples()
    {
        Watch w;
        w.busyGroups = false;
        QVERIFY(!w.sample(true)); // nothing to name
        w.busyGroups = true;
        QVERIFY(w.sample(true)); // no streak needed
        QCOMPARE(w.load->cpuStreak().count, 0);
        // The forced hint counts for the spacing.
        w.sample();
        w.sample();
        QVERIFY(!w.sample());
        QCOMPARE(w.posted.size(), 1);
    }

    void highLoad()
    {
        Watch w;
        QVERIFY(!w.load->loadIsHigh(true)); // no snapshot yet
        w.share = 0.1;
        QCoro::waitFor(w.load->takeLoadSnapshot());
        QVERIFY(w.load->loadSnapshot());
        QVERIFY(!w.load->loadIsHigh(false));
        QVERIFY(w.load->loadIsHigh(true)); // the memory is short
        WibbeltConfig config = w.fixture.store().state().config;
        config.loadHintsEnabled = false;
        w.fixture.store().set(&StoreState::config, config);
        QVERIFY(!w.load->loadIsHigh(true));
    }
};

TAVRIN_TEST(LoadStoreTest)
#include "LoadStoreTest.moc"
