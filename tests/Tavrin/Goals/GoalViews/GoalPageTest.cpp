#include "Tavrin/Goals/Views/GoalPage.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/LabelTexts.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QtTest>

using namespace tavrin;

namespace {

// The page's row of actions; empty without one.
QList<LinkButton*> actionButtons(const QWidget& page)
{
    const auto* row = page.findChild<QWidget*>(QStringLiteral("goalActions"));
    return row ? row->findChildren<LinkButton*>() : QList<LinkButton*>();
}

QStringList buttonTexts(const QWidget& page)
{
    QStringList texts;
    for (const LinkButton* button : actionButtons(page))
        texts << button->text();
    return texts;
}

} // namespace

class GoalPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anOpenGoalWithItsProjects()
    {
        test::GoalViewsFixture fixture;
        FolderCache atlas;
        atlas.id = QUuid::createUuid();
        atlas.displayName = QStringLiteral("Atlas");
        atlas.path = QStringLiteral("/w/atlas");
        FolderCache twin = atlas;
        twin.id = QUuid::createUuid();
        twin.displayName = QStringLiteral("Atlas copy");
        fixture.store().setCachedFolders({atlas, twin});
        const Goal goal = fixture.add(QStringLiteral("Launch"), "2026-12-14 00:00",
                                      {QStringLiteral("/w/atlas"), QStringLiteral("/old/zeta")});
        GoalPage page(fixture.store(), fixture.goals(), goal.id);
        QCOMPARE(buttonTexts(page),
                 (QStringList{QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…"),
                              QStringLiteral("Calendar")}));
        const QStringList labels = test::labelTexts(page);
        QVERIFY2(labels.contains(QStringLiteral("5 days left")), qPrintable(labels.join(u'|')));
        QVERIFY(labels.contains(QStringLiteral("Monday, December 14, 2026")));
        QCOMPARE(page.findChildren<PageLine*>().size(), 2);
        // The first project with the path is the one opened.
        const auto lines = page.findChildren<PageLine*>();
        QVERIFY(lines.size() == 2);
        auto* open = lines.first()->findChild<QAbstractButton*>();
        QVERIFY(open);
        open->click();
        QCOMPARE(fixture.store().state().mainSelection,
                 std::optional(atlas.id.toString(QUuid::WithoutBraces).toUpper()));
        QVERIFY(!lines.last()->findChild<QAbstractButton*>());

        // The page follows the goal.
        actionButtons(page).first()->click(); // Reached
        QCOMPARE(buttonTexts(page), (QStringList{QStringLiteral("Change…"), QStringLiteral("Calendar")}));
        actionButtons(page).last()->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(QStringLiteral("calendar")));
    }

    void aGoneGoalSaysSo()
    {
        test::GoalViewsFixture fixture;
        GoalPage page(fixture.store(), fixture.goals(), QUuid::createUuid());
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("This goal no longer exists.")));
        QVERIFY(buttonTexts(page).isEmpty());
    }
};

TAVRIN_TEST(GoalPageTest)
#include "GoalPageTest.moc"
