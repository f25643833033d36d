#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Views/GoalViews.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "tests/Tavrin/Goals/TodoViews/TodoViewsFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

// The sidebar's Goals tile and To-dos badge while a write of their records failed: a soonest goal
// or a count of records only in memory is no fact, so the badge says they are not saved, and the
// next write that succeeds brings the figure back.
class UnsavedBadgesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBadgesSayNotSavedUntilAWriteSucceeds()
    {
        test::TodoViewsFixture fixture;
        GoalStore& goals = fixture.store().attach<GoalStore>();
        MainRegistry registry(fixture.store());
        registerGoalViews(registry);
        registerTodoViews(registry);
        const auto badge = [&](MainList list) { return registry.lists().entry(list)->text(fixture.now).badge; };
        const auto goal = [&](const QString& text) {
            Goal made;
            made.text = text;
            made.due = fixture.at("2026-12-14 00:00");
            made.setAt = fixture.at("2026-11-01 10:00");
            return goals.saveGoal(made);
        };
        // A file where the support folder should be: neither file can be written.
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        QCOMPARE(QFileInfo(TodoStore::todosFilePath()).absolutePath(), folder);
        QVERIFY(QDir(folder).removeRecursively());
        test::writeFile(folder, "in the way");
        QVERIFY(!goal(QStringLiteral("G2-new")));
        fixture.add(QStringLiteral("Lost call"), "2026-12-09 18:00");
        QVERIFY(fixture.todos().saveProblem());
        QVERIFY(QFile::remove(folder));
        const SidebarHint notSaved{QStringLiteral("not saved"), true};
        QCOMPARE(badge(MainList::Ziele), std::optional(notSaved));
        QCOMPARE(badge(MainList::Todos), std::optional(notSaved));

        QVERIFY(goal(QStringLiteral("G3")));
        fixture.add(QStringLiteral("Next call"), "2026-12-09 19:00");
        QCOMPARE(fixture.todos().saveProblem(), std::nullopt);
        QCOMPARE(badge(MainList::Ziele), std::optional(SidebarHint{QStringLiteral("5 days"), false}));
        QCOMPARE(badge(MainList::Todos), std::optional(SidebarHint{QStringLiteral("2"), false}));
    }
};

TAVRIN_TEST(UnsavedBadgesTest)
#include "UnsavedBadgesTest.moc"
