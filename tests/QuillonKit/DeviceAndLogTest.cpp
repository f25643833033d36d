/*
 * Checks four small services that do not depend on one another here: the stored device id, the
 * callback after an outage, the list of recent log lines and the version number. The id tests hand
 * resolve() a fixed moment and then read the stored record back. The connectivity tests push
 * readings through a scripted source that the monitor owns. The log lines are shared by the whole
 * process, so their test clears them before and after.
 */
#include "QuillonKit/ConnectivityMonitor.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/QVNVersion.h"
#include "QuillonKit/Storage/DeviceId.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "QuillonKit/Storage/PersistedDeviceId.h"
#include "common/Dates.h"
#include "tests/QuillonKit/RecordingStorage.h"
#include "tests/QuillonKit/ScriptedConnectivity.h"
#include "tests/support/TestRegistry.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

const QDateTime deviceNow(QDate(2026, 12, 8), QTime(9, 5, 3), Qt::UTC);

} // namespace

class DeviceAndLogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartMintsAndStoresAnId()
    {
        InMemoryStorage storage;
        const QString id = deviceid::resolve(storage, deviceNow);
        QVERIFY(
            QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(id).hasMatch());
        QCOMPARE(storage.getJSON<PersistedDeviceId>("device_id"), (PersistedDeviceId{id, "2026-12-08T09:05:03Z"}));
        // A day later the stored id is found again, so the first call must have saved it.
        QCOMPARE(deviceid::resolve(storage, deviceNow.addDays(1)), id);
    }

    void idRotatesAfterThirtyDays_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("kept");
        QTest::newRow("29 days") << dates::toIso8601(deviceNow.addDays(-29)) << true;
        // 30 days are 30 * 86400 = 2592000 seconds. An id is kept at 2591999 and replaced at
        // exactly 2592000.
        QTest::newRow("one second short of 30 days") << dates::toIso8601(deviceNow.addSecs(-2591999)) << true;
        QTest::newRow("exactly 30 days") << dates::toIso8601(deviceNow.addSecs(-2592000)) << false;
        // A date ahead of the clock gives a negative age, which is under the limit, so the id
        // stays. A date that cannot be read counts as expired.
        QTest::newRow("in the future") << dates::toIso8601(deviceNow.addDays(400)) << true;
        QTest::newRow("no date") << "last tuesday" << false;
    }
    void idRotatesAfterThirtyDays()
    {
        QFETCH(QString, createdAt);
        QFETCH(bool, kept);
        InMemoryStorage storage;
        const QString old = "0e4f8a8c-3c55-4c40-9c0f-5e6a2b1d7a90";
        storage.setJSON(PersistedDeviceId{old, createdAt}, "device_id");
        const QString id = deviceid::resolve(storage, deviceNow);
        QCOMPARE(id == old, kept);
        // Holds for both outcomes: a replaced id must be written back, or the next call would mint
        // yet another.
        QCOMPARE(storage.getJSON<PersistedDeviceId>("device_id")->id, id);
    }

    void unreadableOrUnwritableStoreStillGivesAnId()
    {
        InMemoryStorage inner;
        // JSON cut off in the middle is treated like no id at all, and a readable record is
        // written over it.
        inner.setData("{\"id\":", "device_id");
        const QString id = deviceid::resolve(inner, deviceNow);
        QCOMPARE(inner.getJSON<PersistedDeviceId>("device_id")->id, id);

        auto refusing = std::make_shared<test::RecordingStorage>(std::make_shared<InMemoryStorage>());
        refusing->refuseWritesOf("device_id");
        const QString first = deviceid::resolve(*refusing, deviceNow);
        QVERIFY(!first.isEmpty());
        // With nothing saved, the second call cannot know the first id and mints a new one.
        QVERIFY(deviceid::resolve(*refusing, deviceNow) != first);
    }

    void reconnectCallsBackOncePerOutage_data()
    {
        QTest::addColumn<QList<bool>>("readings");
        QTest::addColumn<int>("callbacks");
        // Being up at the first reading is no reconnection, whereas a first reading of down opens
        // an outage.
        QTest::newRow("up, up") << QList<bool>{true, true} << 0;
        QTest::newRow("up, down, up") << QList<bool>{true, false, true} << 1;
        QTest::newRow("down first, up") << QList<bool>{false, true} << 1;
        QTest::newRow("up repeatedly after an outage") << QList<bool>{false, true, true, true} << 1;
        // The two downs in a row are one outage, so the callback comes at the second and the fifth
        // reading.
        QTest::newRow("two outages") << QList<bool>{false, true, false, false, true} << 2;
    }
    void reconnectCallsBackOncePerOutage()
    {
        QFETCH(QList<bool>, readings);
        QFETCH(int, callbacks);
        auto source = std::make_unique<kittest::ScriptedConnectivity>();
        // Taken before the move, which leaves the unique_ptr empty. It stays usable because the
        // monitor keeps the source for the rest of the test.
        kittest::ScriptedConnectivity* readingsIn = source.get();
        int heard = 0;
        ConnectivityMonitor monitor([&] { ++heard; }, std::move(source));
        monitor.start();
        for (const bool usable : readings)
            readingsIn->reading(usable);
        QCOMPARE(heard, callbacks);
    }

    void stoppedMonitorHearsNothing()
    {
        auto source = std::make_unique<kittest::ScriptedConnectivity>();
        kittest::ScriptedConnectivity* readingsIn = source.get();
        int heard = 0;
        ConnectivityMonitor monitor([&] { ++heard; }, std::move(source));
        monitor.start();
        readingsIn->reading(false);
        monitor.stop();
        QVERIFY(readingsIn->stopped());
        // Down followed by up would call back on a running monitor, so silence here is due to
        // stop().
        readingsIn->reading(true);
        QCOMPARE(heard, 0);
    }

    void logKeepsTheNewestHundredLines()
    {
        qvnlog::clear();
        for (int i = 1; i <= 150; ++i)
            qvnlog::append("info", QString("line %1").arg(i));
        const QStringList lines = qvnlog::lines();
        QCOMPARE(lines.size(), 100);
        // Of 150 lines the oldest 50 are dropped, leaving 51 to 150. The newest 30 are 121 to 150,
        // still oldest first.
        QVERIFY(lines.first().endsWith(" info line 51"));
        QVERIFY(lines.last().endsWith(" info line 150"));
        QCOMPARE(qvnlog::newest(30).size(), 30);
        QVERIFY(qvnlog::newest(30).first().endsWith(" line 121"));
        qvnlog::append("warning", "Live link connected");
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z warning Live link connected$")
                    .match(qvnlog::lines().last())
                    .hasMatch());
        qvnlog::clear();
    }

    void versionIsTheKitsNumber() { QCOMPARE(qvnversion::current(), QString("2.2.0")); }
};

TAVRIN_TEST(DeviceAndLogTest)
#include "DeviceAndLogTest.moc"
