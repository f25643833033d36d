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
    bool bigGroups = false;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QStringList posted;
    LoadStore* load = nullptr;

    Watch()
    {
        LoadPeers peers;
        peers.snapshot = [this](const std::vector<SessionWatch::Project>&, const QStringList&, int, const QDateTime&,
                                std::stop_token) {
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
            if (bigGroups) {
                taken.byMemory.push_back({u"java"_qs, std::nullopt, std::nullopt, 1, 1, 1'610'612'736, {3}});
                taken.byMemory.push_back({u"dart"_qs, u"shop"_qs, std::nullopt, 2, 1, 314'572'800, {4, 5}});
            }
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
    // The machine's own sample carries the store's moment, not the machine's clock.
    void aSampleIsStampedOnTheStoresClock()
    {
        test::StoreFixture fixture;
        const QDateTime moved = QDateTime::currentDateTimeUtc().addDays(200);
        fixture.store().setClock([moved] { return moved; });
        LoadStore& load = fixture.store().attach<LoadStore>(LoadPeers{});
        QCOMPARE(QCoro::waitFor(load.takeLoadSnapshot()).at, moved);
        QVERIFY(load.loadSnapshot());
        QCOMPARE(load.loadSnapshot()->at, moved);
    }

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

    // Each rise of the memory pressure may hint, at most once per half hour and only while hints
    // are on; the hint names the biggest users and is logged as a load notice.
    void memoryHint()
    {
        Watch w;
        w.bigGroups = true;
        const QString low = u"Memory running low|java — 1.5 GB\ndart ×2 in shop — 300.0 MB"_qs;
        QTest::ignoreMessage(QtInfoMsg, "Load notice: Memory running low — java — 1.5 GB · dart ×2 in shop — 300.0 MB");
        QCoro::waitFor(w.load->memoryPressureRose(false));
        QCOMPARE(w.posted, QStringList{low});
        QVERIFY(w.load->loadSnapshot());
        w.now = w.now.addSecs(1'799);
        QCoro::waitFor(w.load->memoryPressureRose(true));
        QCOMPARE(w.posted.size(), 1);
        // Off, a rise sends nothing and does not count for the spacing.
        w.now = w.now.addSecs(2);
        WibbeltConfig config = w.fixture.store().state().config;
        config.loadHintsEnabled = false;
        w.fixture.store().set(&StoreState::config, config);
        QCoro::waitFor(w.load->memoryPressureRose(true));
        QCOMPARE(w.posted.size(), 1);
        config.loadHintsEnabled = true;
        w.fixture.store().set(&StoreState::config, config);
        // Nothing to name: the hint goes out with an empty body.
        w.now = w.now.addSecs(1);
        w.bigGroups = false;
        QCoro::waitFor(w.load->memoryPressureRose(true));
        QCOMPARE(w.posted, (QStringList{low, u"Memory full|"_qs}));
    }

    // Every page's CPU word follows the last reading at the gauge's line; the three-minute streak
    // is the hint's alone.
    void theCpuWordFollowsTheLastReading()
    {
        Watch w;
        QVERIFY(!w.load->cpuIsHigh()); // no reading yet
        w.sample();
        QVERIFY(w.load->cpuIsHigh());
        QVERIFY(!w.load->loadIsHigh(false));
        w.share = 0.84;
        QCoro::waitFor(w.load->takeLoadSnapshot());
        QVERIFY(!w.load->cpuIsHigh());
        w.share = 0.85;
        QCoro::waitFor(w.load->takeLoadSnapshot());
        QVERIFY(w.load->cpuIsHigh());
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
