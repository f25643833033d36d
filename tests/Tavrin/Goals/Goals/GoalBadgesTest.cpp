#include "Tavrin/Goals/GoalBadges.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using GoalHint = std::optional<SidebarHint>;
using GoalBadgeRead = std::function<GoalHint()>;

Q_DECLARE_METATYPE(GoalBadgeRead)

namespace {

GoalHint goalHint(const char* text, bool alert = false)
{
    return SidebarHint{QString::fromUtf8(text), alert};
}

} // namespace

class GoalBadgesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badge_data()
    {
        QTest::addColumn<GoalBadgeRead>("read");
        QTest::addColumn<GoalHint>("hint");
        const auto row = [](const char* name, GoalBadgeRead read, GoalHint expected) {
            QTest::newRow(name) << read << expected;
        };
        using namespace goalBadges;
        using Goal = SoonestGoal;

        row(
            "ziele: no open goal", [] { return soonestGoal(std::nullopt); }, std::nullopt);
        row(
            "ziele: due today",
            [] {
                return soonestGoal(Goal{Goal::Kind::Open, 0});
            },
            goalHint("today"));
        row(
            "ziele: due tomorrow",
            [] {
                return soonestGoal(Goal{Goal::Kind::Open, 1});
            },
            goalHint("1 day"));
        row(
            "ziele: in five days",
            [] {
                return soonestGoal(Goal{Goal::Kind::Open, 5});
            },
            goalHint("5 days"));
        row(
            "ziele: overdue",
            [] {
                return soonestGoal(Goal{Goal::Kind::Overdue, 0});
            },
            goalHint("overdue", true));
        row(
            "ziele: reached",
            [] {
                return soonestGoal(Goal{Goal::Kind::Reached, 0});
            },
            std::nullopt);

        row(
            "todos: three due today",
            [] {
                return todos({3, 0, 5});
            },
            goalHint("3"));
        row(
            "todos: one of them overdue",
            [] {
                return todos({4, 1, 5});
            },
            goalHint("4", true));
        row(
            "todos: none due, some open",
            [] {
                return todos({0, 0, 2});
            },
            goalHint("2"));
        row(
            "todos: none at all",
            [] {
                return todos({0, 0, 0});
            },
            std::nullopt);
    }

    void badge()
    {
        QFETCH(GoalBadgeRead, read);
        QTEST(read(), "hint");
    }
};

TAVRIN_TEST(GoalBadgesTest)
#include "GoalBadgesTest.moc"
