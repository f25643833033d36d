/*
 * Shows a project's goal section over a fixture that holds the goals, and compares the section's
 * texts and visibility as goals are added, reached or left out. The section is built once per test
 * and has to follow later changes by itself; the tests press its buttons and look for the effect
 * in the fixture's goals.
 */
#include "Tavrin/Goals/Views/ProjectGoalSection.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QtTest>

using namespace tavrin;

namespace {

QAbstractButton* sectionButton(const QWidget& section, const QString& text)
{
    // Searches nested widgets too and returns the first button with exactly this text. The callers
    // use the result without a check, so the button has to be there.
    for (QAbstractButton* button : section.findChildren<QAbstractButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class ProjectGoalSectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theProjectsOpenGoals()
    {
        test::GoalViewsFixture fixture;
        const QUuid project = QUuid::createUuid();
        // One open goal of another project and one reached goal of this one: neither belongs in
        // the section, which leaves just the button.
        fixture.add(QStringLiteral("Elsewhere"), "2026-12-12 00:00", {QStringLiteral("/w/other")});
        fixture.add(QStringLiteral("Done"), "2026-12-12 00:00", {QStringLiteral("/w/atlas")}, true);
        ProjectGoalSection section(fixture.goals(), project, QStringLiteral("/w/atlas"), false);
        QCOMPARE(section.texts(), QStringList{QStringLiteral("Add a Goal…")});

        // Added after the section was built, so it has to appear without a call to refresh it. Two
        // days overdue on December 7 means the fixture's today is December 9.
        const Goal late = fixture.add(QStringLiteral("Ship it"), "2026-12-07 00:00", {QStringLiteral("/w/atlas")});
        QVERIFY(section.texts().contains(QStringLiteral("Goal")));
        QVERIFY(section.texts().contains(QStringLiteral("Monday, December 7, 2026 · 2 days overdue")));
        fixture.add(QStringLiteral("Then this"), "2026-12-30 00:00",
                    {QStringLiteral("/w/other"), QStringLiteral("/w/atlas")});
        const QStringList texts = section.texts();
        QVERIFY(texts.contains(QStringLiteral("Goals")));
        // The goal due on the 7th stands above the one due on the 30th, and with two goals the
        // heading is plural.
        QVERIFY(texts.indexOf(QStringLiteral("Ship it")) < texts.indexOf(QStringLiteral("Then this")));
        QVERIFY(!texts.join(u'|').contains(QStringLiteral("Done")));

        sectionButton(section, QStringLiteral("Add a Goal…"))->click();
        QCOMPARE(fixture.goals().goalSheet()->project, std::optional(project));
        // An open sheet without a goal is one for a new goal, here with the project already filled
        // in.
        QVERIFY(!fixture.goals().goalSheet()->goal);
        // The first goal's "Reached" takes it out of the section.
        sectionButton(section, QStringLiteral("Reached"))->click();
        QCOMPARE(fixture.goals().goal(late.id)->reached(), true);
        QVERIFY(!section.texts().contains(QStringLiteral("Ship it")));
        // One goal is left, so the heading is singular again.
        QVERIFY(section.texts().contains(QStringLiteral("Goal")));
    }

    void aFrozenProjectOffersNoNewGoal()
    {
        test::GoalViewsFixture fixture;
        ProjectGoalSection section(fixture.goals(), QUuid::createUuid(), QStringLiteral("/w/ice"), true);
        QVERIFY(section.texts().isEmpty());
        // isHidden() reads the section's own state, so it works although the section is not shown.
        QVERIFY(section.isHidden());
        // The same section, told that the project is no longer frozen, offers the button again.
        section.setProject(QStringLiteral("/w/ice"), false);
        QCOMPARE(section.texts(), QStringList{QStringLiteral("Add a Goal…")});
    }
};

TAVRIN_TEST(ProjectGoalSectionTest)
#include "ProjectGoalSectionTest.moc"
