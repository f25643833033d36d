#include "Tavrin/Doorman/HeuteModel.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

SteeringItem todayRow(const char* name, std::optional<PortfolioDecision::Verdict> verdict, qint64 stale = 0)
{
    SteeringItem row;
    row.id = QUuid::createUuid();
    row.name = QString::fromLatin1(name);
    row.path = QStringLiteral("/w/") + row.name;
    row.staleDays = stale;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
        row.decision = decision;
    }
    return row;
}

} // namespace

// The Today list's goal lines: the overdue goals and the two picks, from the goal list.
class TodayGoalsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goalsFeedTheTodayModel()
    {
        using V = PortfolioDecision::Verdict;
        const LocalCalendar calendar = test::calendarIn("Europe/Berlin");
        const QDateTime now = test::localAt(calendar, "2026-12-09 12:00");
        const auto goal = [&](const char* text, const char* due, QStringList projects) {
            Goal made;
            made.text = QString::fromLatin1(text);
            made.due = test::localAt(calendar, due);
            made.projects = std::move(projects);
            return made;
        };
        const std::vector<Goal> goals{goal("late b", "2026-12-05 00:00", {}),
                                      goal("ship atlas", "2026-12-20 00:00", {QStringLiteral("/w/atlas")}),
                                      goal("late a", "2026-12-01 00:00", {QStringLiteral("/w/beacon")})};
        const std::vector<SteeringItem> rows{todayRow("atlas", V::Weiter), todayRow("beacon", V::Weiter),
                                             todayRow("old", V::Stopp, 400)};
        const HeuteModel::Inputs inputs = HeuteModel::withGoals({}, goals, rows, now, calendar);
        QCOMPARE(inputs.overdueGoals.size(), std::size_t(2));
        QCOMPARE(inputs.overdueGoals[0].text, QStringLiteral("late a"));
        QCOMPARE(inputs.overdueGoals[0].id, goals[2].id);
        QCOMPARE(inputs.overdueGoals[1].due, goals[0].due);
        // The day as the user's calendar has it: the start of 5 December in Berlin is the 4th in UTC.
        QCOMPARE(inputs.overdueGoals[1].dueDay, QStringLiteral("Sat, Dec 5"));
        QCOMPARE(inputs.overdueGoals[1].status, QStringLiteral("4 days overdue"));
        // The earliest open goal pointing at a continued project: "late a" on beacon.
        QCOMPARE(inputs.finishPick->first.name, QStringLiteral("beacon"));
        QCOMPARE(inputs.finishPick->second.text, QStringLiteral("late a"));
        QCOMPARE(inputs.finishPick->second.status, QStringLiteral("8 days overdue"));
        QCOMPARE(inputs.goPick->name, QStringLiteral("old"));
        // Shown as overdue already, the goal is not the reason to finish too.
        const HeuteModel model = HeuteModel::build(rows, inputs, now);
        QCOMPARE(model.overdue.size(), std::size_t(2));
        QVERIFY(!model.finish);
        QCOMPARE(model.go->name, QStringLiteral("old"));
    }
};

TAVRIN_TEST(TodayGoalsTest)
#include "TodayGoalsTest.moc"
