/*
 * Seeds a fixture store with goals, builds a HeuteList on it and compares what the list draws and
 * what its buttons do. One test reads the texts and the row model without showing the widget. The
 * other runs once per action: it shows the list, clicks the button's rectangle and reads the
 * result from the goal store. The expected texts and dates hold only on the fixture's own day, 9
 * December 2026.
 */
#include "Tavrin/Doorman/Views/HeuteList.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <algorithm>

using namespace tavrin;

// Today lists its overdue goals with the goals list's own row: the same subtitle and the same
// three actions, which act on the goal from here.
class TodayGoalRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void overdueGoalsShowTheGoalRow()
    {
        test::GoalViewsFixture fixture;
        const Goal late = fixture.add(QStringLiteral("Ship the beta"), "2026-12-07 00:00");
        // Due after the fixture's day, so it must neither appear nor raise the heading's count
        // above 1.
        fixture.add(QStringLiteral("Later"), "2026-12-20 00:00");
        HeuteList list(fixture.store());
        const QStringList texts = list.texts();
        const qsizetype heading = texts.indexOf(QStringLiteral("Goal overdue · 1"));
        QVERIFY2(heading >= 0, qPrintable(texts.join(u'|')));
        // A row gives its title and then its subtitle. From 7 to 9 December makes the 2 days
        // overdue.
        QCOMPARE(texts.mid(heading + 1, 2),
                 (QStringList{QStringLiteral("Ship the beta"), QStringLiteral("Mon, Dec 7 · 2 days overdue")}));
        QVERIFY(!texts.contains(QStringLiteral("Later")));
        // Found by key, as the row's position depends on what else the list holds.
        const auto row = std::find_if(list.rows().rows().begin(), list.rows().rows().end(),
                                      [&](const ListRow& line) { return line.key == late.selectionKey(); });
        QVERIFY(row != list.rows().rows().end());
        QCOMPARE(RowAction::captions(row->actions),
                 (QStringList{QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…")}));
        QCOMPARE(row->route, late.selectionKey());
    }

    void theGoalActionsActFromToday_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reached"); // the goal's state afterwards
        // For +14 Days, 9 December plus 14 gives the 23rd; counted from the due day it would be
        // the 21st.
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("reached") << QStringLiteral("Reached") << QStringLiteral("yes") << QStringLiteral("2026-12-07")
                                 << false;
        // Two weeks from today, not from the missed day.
        QTest::newRow("+14 days") << QStringLiteral("+14 Days") << QStringLiteral("no") << QStringLiteral("2026-12-23")
                                  << false;
        // Only opens the sheet: the goal stays unreached and keeps its day until something is
        // saved there.
        QTest::newRow("change") << QStringLiteral("Change…") << QStringLiteral("no") << QStringLiteral("2026-12-07")
                                << true;
    }

    void theGoalActionsActFromToday()
    {
        QFETCH(QString, action);
        QFETCH(QString, reached);
        QFETCH(QString, due);
        QFETCH(bool, sheet);
        test::GoalViewsFixture fixture;
        const Goal late = fixture.add(QStringLiteral("Ship the beta"), "2026-12-07 00:00");
        HeuteList list(fixture.store());
        // The click lands at viewport coordinates, so the list needs a size and an exposed window
        // first.
        list.resize(420, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect button = list.actionButtonRect(late.selectionKey(), action);
        QVERIFY2(!button.isEmpty(), qPrintable(list.texts().join(u'|')));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
        // Read again by id, because late is a copy from before the click.
        const std::optional<Goal> after = fixture.goals().goal(late.id);
        QVERIFY(after);
        QCOMPARE(after->reached() ? QStringLiteral("yes") : QStringLiteral("no"), reached);
        // The day is taken in the fixture's zone: midnight there can be the day before in the
        // machine's zone.
        QCOMPARE(after->due.toTimeZone(fixture.calendar().zone).date().toString(Qt::ISODate), due);
        QCOMPARE(fixture.goals().goalSheet().has_value(), sheet);
        // Without a sheet the optional is empty and must not be dereferenced.
        if (sheet)
            QCOMPARE(fixture.goals().goalSheet()->goal->id, late.id);
    }
};

TAVRIN_TEST(TodayGoalRowsTest)
#include "TodayGoalRowsTest.moc"
