#include "Tavrin/Hygiene/Views/SimulatorPage.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/RunningOrders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace tavrin;

namespace {

// A doorman whose sweep finds one booted simulator and whose shut-down waits until released,
// then answers as told.
struct SimulatorRig {
    test::StoreFixture fixture;
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> succeeds = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<int>> asked = std::make_shared<std::atomic<int>>(0);
    // Shut down: the next sweep no longer finds it.
    std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
    DoormanStore* doorman = nullptr;
    // The page's shut-down reaches the doorman as the application hands it over.
    RunningOrders orders;

    SimulatorRig()
    {
        DoormanPeers peers;
        peers.snapshot = [gone = gone](const std::vector<SessionWatch::Project>&, const QDateTime&, std::stop_token) {
            Abraeumer::Snapshot snapshot;
            snapshot.at = QDateTime::currentDateTimeUtc();
            if (!*gone)
                snapshot.simulators.push_back({u"A1B2"_qs, u"Pixel 8"_qs, std::nullopt});
            snapshot.simulators.push_back({u"C3D4"_qs, u"Tablet"_qs, QDateTime::currentDateTimeUtc().addSecs(-7200)});
            return snapshot;
        };
        peers.shutdownSimulator = [release = release, succeeds = succeeds, asked = asked,
                                   gone = gone](const Abraeumer::Simulator&) {
            ++*asked;
            while (!*release)
                QThread::msleep(5);
            *gone = succeeds->load();
            return succeeds->load();
        };
        doorman = &fixture.store().attach<DoormanStore>(peers);
        orders.shutdownSimulator = [doorman = doorman](Abraeumer::Simulator simulator) {
            return doorman->shutdownSimulator(std::move(simulator));
        };
        QCoro::waitFor(doorman->refreshRunning());
    }
};

QStringList simulatorTexts(const QWidget& page)
{
    QStringList texts;
    for (const KitLabel* label : page.findChildren<KitLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

// The page of one booted simulator: what it says, and its shut-down as the doorman runs it.
class SimulatorPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyASimulatorOfTheSnapshotHasAPage()
    {
        SimulatorRig rig;
        QCOMPARE(SimulatorPage::find(*rig.doorman, u"A1B2"_qs)->name, u"Pixel 8"_qs);
        QCOMPARE(SimulatorPage::find(*rig.doorman, u"ZZZZ"_qs), std::nullopt);
        test::StoreFixture empty;
        DoormanStore& none = empty.store().attach<DoormanStore>(DoormanPeers{});
        QCOMPARE(SimulatorPage::find(none, u"A1B2"_qs), std::nullopt); // no snapshot yet
    }

    void itsTexts()
    {
        SimulatorRig rig;
        SimulatorPage booted(*rig.doorman, rig.orders, *SimulatorPage::find(*rig.doorman, u"A1B2"_qs),
                             rig.fixture.store().now());
        const QStringList texts = simulatorTexts(booted);
        QVERIFY2(texts.contains(u"booted"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"Simulator Pixel 8"_qs));
        QVERIFY(texts.contains(u"A1B2"_qs));
        QVERIFY(texts.contains(u"A booted simulator belongs to no project and holds memory until it is shut down. "
                               "Its data and installed apps are kept."_qs));
        const Abraeumer::Simulator used = *SimulatorPage::find(*rig.doorman, u"C3D4"_qs);
        const QDateTime now = rig.fixture.store().now();
        const QString when = SimulatorPage::when(used, now);
        QVERIFY2(when.startsWith(u"last used "_qs) && when != u"last used "_qs, qPrintable(when));
        QVERIFY(simulatorTexts(SimulatorPage(*rig.doorman, rig.orders, used, now)).contains(when));
    }

    // From the click until the shut-down ends the button says so and cannot be clicked; a second
    // page of the same simulator, made meanwhile, shows the same. Once the sweep after it no
    // longer finds the simulator, its page shows nothing.
    void shuttingDown_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("status");
        QTest::newRow("shut down") << true << u"Simulator Pixel 8 shut down"_qs;
        QTest::newRow("fails") << false << u"Simulator Pixel 8 could not be shut down"_qs;
    }
    void shuttingDown()
    {
        QFETCH(bool, succeeds);
        QFETCH(QString, status);
        SimulatorRig rig;
        *rig.succeeds = succeeds;
        const Abraeumer::Simulator simulator = *SimulatorPage::find(*rig.doorman, u"A1B2"_qs);
        SimulatorPage page(*rig.doorman, rig.orders, simulator, rig.fixture.store().now());
        QCOMPARE(page.shutDownButton().text(), u"Shut Down"_qs);
        QVERIFY(page.shutDownButton().isEnabled());
        page.shutDownButton().click();
        QCOMPARE(page.shutDownButton().text(), u"Shutting Down…"_qs);
        QVERIFY(!page.shutDownButton().isEnabled());
        SimulatorPage second(*rig.doorman, rig.orders, simulator, rig.fixture.store().now());
        QVERIFY(!second.shutDownButton().isEnabled());
        page.shutDownButton().click(); // disabled: asks nothing more
        *rig.release = true;
        QTRY_VERIFY(page.shutDownButton().isEnabled());
        QCOMPARE(page.shutDownButton().text(), u"Shut Down"_qs);
        QVERIFY(second.shutDownButton().isEnabled());
        QCOMPARE(rig.asked->load(), 1);
        QTRY_VERIFY2(rig.fixture.store().state().statusLine().contains(status),
                     qPrintable(rig.fixture.store().state().statusLine()));
        // The sweep after the shut-down: a simulator that went has no page any more.
        QTRY_COMPARE(page.listed(), !succeeds);
        QCOMPARE(SimulatorPage::find(*rig.doorman, u"A1B2"_qs).has_value(), !succeeds);
        QVERIFY(SimulatorPage(*rig.doorman, rig.orders, *SimulatorPage::find(*rig.doorman, u"C3D4"_qs),
                              rig.fixture.store().now())
                    .listed());
    }
};

TAVRIN_TEST(SimulatorPageTest)
#include "SimulatorPageTest.moc"
