// The weekly part made without a kit: the counters it stores and loads are the ones it is handed,
// which the reports count into; damaged stored counters start again from none.

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/QuillonKitWeekly.h"
#include "tests/QuillonKit/PartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// The order of the members matters: the base makes the session and the counters first, then the
// calls are built from them, and the weekly part last because it takes the calls.
struct WeeklyRig : PartFixture {
    HeldTokenCalls calls{shared.config(), transport, session.token()};
    QuillonKitWeekly weekly{shared, calls, session, metrics, countedFlush()};
};

} // namespace

class KitWeeklyPartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theStoredCountersAreTheSharedOnes_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<qint64>("tapsAfterLoad");
        QTest::newRow("as stored") << QByteArray() << qint64(5);
        QTest::newRow("not JSON") << QByteArray("{taps") << qint64(0);
        // This is valid JSON with a usable taps value, yet the load gives 0 and not 5: an
        // incomplete record is dropped as a whole.
        QTest::newRow("a member missing") << QByteArray(R"({"taps":5})") << qint64(0);
    }
    void theStoredCountersAreTheSharedOnes()
    {
        QFETCH(QByteArray, damage);
        QFETCH(qint64, tapsAfterLoad);
        WeeklyRig rig;
        rig.metrics.taps = 5;
        rig.metrics.screenNames = QStringList{u"Inbox"_qs};
        rig.onKit([&]() -> QCoro::Task<> {
            rig.weekly.storeRawMetrics();
            co_return;
        });
        // The damage goes over the record just stored, so it is what the load meets.
        if (!damage.isEmpty())
            rig.storage->setData(damage, RawMetrics::storageKey());
        rig.metrics = RawMetrics{};
        // The counters are emptied and given a mark of their own. Errors must be 0 afterwards,
        // which shows that loading replaces the counters rather than adding to them.
        rig.metrics.errors = 9;
        rig.onKit([&]() -> QCoro::Task<> {
            rig.weekly.loadRawMetrics();
            co_return;
        });
        QCOMPARE(rig.metrics.taps, tapsAfterLoad);
        QCOMPARE(rig.metrics.errors, 0);
        // Comparing addresses proves that there is one set of counters, not two equal ones.
        QCOMPARE(&rig.weekly.rawMetrics(), &rig.metrics);
    }
};

TAVRIN_TEST(KitWeeklyPartTest)
#include "KitWeeklyPartTest.moc"
