#include "Tavrin/Mail/MailStoreSortPlan.h"
#include "tests/Tavrin/Mail/MailPartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::mailtest;

// The sort plan part on its own: a run moves exactly the rows still ticked, in its own section.
class MailStoreSortPlanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runMovesTheTickedRows_data()
    {
        QTest::addColumn<int>("untick"); // how many of the moves the user takes out
        QTest::newRow("all ticked") << 0;
        QTest::newRow("one taken out") << 1;
        QTest::newRow("two taken out") << 2;
    }
    void runMovesTheTickedRows()
    {
        QFETCH(int, untick);
        MailPartFixture parts;
        MailStoreSortPlan plan(parts.state, parts.state, parts.calls);
        QStringList moves;
        for (const mail::MailPlanZeile& row : parts.state.plan)
            if (row.art)
                moves << row.id();
        QVERIFY(moves.size() > untick);
        const QStringList keptBack = moves.mid(0, untick);
        for (const QString& id : keptBack)
            plan.setTicked(id, false);
        const std::size_t rows = parts.state.plan.size();
        QSignalSpy changed(&plan, &MailStoreSortPlan::planChanged);

        parts.store.await(plan.runSort());

        QVERIFY(parts.state.sortResult);
        QCOMPARE(parts.state.sortResult->gewollt, int(moves.size() - untick));
        QCOMPARE(parts.state.plan.size(), rows - std::size_t(moves.size() - untick));
        for (const mail::MailPlanZeile& row : parts.state.plan)
            QVERIFY(!row.art || keptBack.contains(row.id()));
        QVERIFY(!parts.state.sorting);
        QVERIFY(changed.count() >= 2); // the run's start and end
    }
};

TAVRIN_TEST(MailStoreSortPlanTest)
#include "MailStoreSortPlanTest.moc"
