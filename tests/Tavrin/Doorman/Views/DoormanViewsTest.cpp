/*
 * Drives two doorman widgets against a fixture store and checks what they show and what their
 * buttons set off. The row test puts recording callbacks into DoormanPeers, attaches a
 * DoormanStore with them and clicks through the answers, reading the results from the callbacks
 * and the store. The bar test feeds FunnelBarView from a local vector, then changes that vector
 * and a store field to see the widgets follow.
 */
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/DoormanRow.h"
#include "Tavrin/Doorman/Views/FunnelBarView.h"
#include "tests/support/store/StoreFixture.h"

#include "tests/support/FindButton.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

QStringList texts(QWidget& view)
{
    QStringList shown;
    // isHidden tells whether the label itself was hidden, so labels count even while the view is
    // not on screen; isVisible would be false for them then.
    for (QLabel* label : view.findChildren<QLabel*>())
        if (!label->isHidden())
            shown.append(label->text());
    return shown;
}

} // namespace

class DoormanViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doormanRowAnswersTheMatch()
    {
        test::StoreFixture fixture;
        const Doorman::Match match{QUuid::createUuid(),
                                   QStringLiteral("Notes Sync"),
                                   QStringLiteral("/p/Notes Sync"),
                                   QUuid::createUuid(),
                                   QStringLiteral("Notes"),
                                   0.9,
                                   QStringLiteral("almost the same name")};
        std::vector<QUuid> shown;
        std::vector<QString> merged;
        DoormanPeers peers;
        peers.steeringRows = [&] {
            return std::vector<DoormanPeers::SteeringRow>{{match.newId, match.newPath, {}, false}};
        };
        // The peer is a coroutine, so the checks after the merge click use QTRY, which lets the
        // event loop run until the work has finished.
        peers.chooseMerge = [&](QUuid, QString into) -> QCoro::Task<> {
            merged.push_back(into);
            co_return;
        };
        peers.showProject = [&](const QUuid& id) { shown.push_back(id); };
        DoormanStore& doorman = fixture.store().attach<DoormanStore>(peers);

        DoormanRow row(doorman, match);
        QVERIFY(!test::screenshot(row, QStringLiteral("doorman-row")).isNull());
        QVERIFY(texts(row).contains(QStringLiteral("resembles")));
        QVERIFY(texts(row).contains(QStringLiteral("almost the same name")));
        QPushButton* mergeButton = test::findButton(row, QStringLiteral("Merge into Notes"));
        QVERIFY(mergeButton);
        QCOMPARE(mergeButton->toolTip(), QStringLiteral("Decision “Merge” — can be undone in Steering"));
        QCOMPARE(test::findButton(row, QStringLiteral("Stands Alone"))->toolTip(),
                 QStringLiteral("It is an idea of its own — do not ask again"));

        // Both project names are buttons. The order in shown proves that the lookup for "Notes"
        // did not land on "Notes Sync" or "Merge into Notes".
        test::findButton(row, QStringLiteral("Notes Sync"))->click();
        test::findButton(row, QStringLiteral("Notes"))->click();
        QCOMPARE(shown, (std::vector<QUuid>{match.newId, match.otherId}));
        mergeButton->click();
        QTRY_COMPARE(merged, std::vector<QString>{QStringLiteral("Notes")});
        QTRY_COMPARE(fixture.store().state().statusLine(), QStringLiteral("Notes Sync → merge into Notes"));
        // Standing alone is remembered in the config by the new project's path, not by its UUID.
        test::findButton(row, QStringLiteral("Stands Alone"))->click();
        QCOMPARE(fixture.store().state().config.doormanDismissed, QStringList{match.newPath});
    }

    void funnelBarFollowsTheStore()
    {
        test::StoreFixture fixture;
        fixture.watch(fixture.repositories(QStringLiteral("w"), {QStringLiteral("a"), QStringLiteral("b")}));
        // The stages are cumulative: one project left at its default tier, one Triaged and one
        // Deep give 3 discovered, 2 rated and 1 deep, since the deep one counts as rated too.
        std::vector<PriorityProject> projects(3);
        projects[1].tier = Tier::Triaged;
        projects[2].tier = Tier::Deep;
        int deepened = 0;
        // The first callback captures the vector by reference, so later edits to it reach the bar
        // when it next asks for the projects.
        FunnelBarView bar(
            fixture.store(), [&] { return projects; }, [&] { ++deepened; });
        QVERIFY(!test::screenshot(bar, QStringLiteral("funnel-bar"), QSize(900, 0)).isNull());

        QStringList shown = texts(bar);
        for (const QString& expected : {QStringLiteral("Discovered"), QStringLiteral("Rated"), QStringLiteral("Deep")})
            QVERIFY2(shown.contains(expected), qPrintable(expected));
        QCOMPARE(shown.filter(QRegularExpression(QStringLiteral("^\\d+$"))),
                 (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
        // Two projects without a record wait for the triage; none is rated high enough to deepen.
        QPushButton* rate = test::findButton(bar, QStringLiteral("Rate 2 · ~1 min"));
        QVERIFY(rate && !rate->isHidden() && rate->isEnabled());
        // findChildren returns hidden buttons too, so a "Deepen" button may exist here as long as
        // it is hidden.
        const auto deepen = bar.findChildren<QPushButton*>();
        QVERIFY(std::none_of(deepen.begin(), deepen.end(), [](QPushButton* b) {
            return !b->isHidden() && b->text().startsWith(QStringLiteral("Deepen"));
        }));
        QCheckBox* hide = bar.findChild<QCheckBox*>();
        QVERIFY(hide->isHidden());

        // Editing the vector notifies nobody; the store change after it makes the bar read the
        // projects again, and at once, since the checks do not wait. rate and hide were looked up
        // earlier, so the bar has to update its widgets in place rather than rebuild them.
        projects[0].retired = true;
        fixture.store().set(&StoreState::isScanning, true);
        QVERIFY(!hide->isHidden());
        QCOMPARE(hide->toolTip(), QStringLiteral("1 retired"));
        QVERIFY(!rate->isEnabled());
        QVERIFY(!rate->isHidden());
        QSignalSpy hidden(&bar, &FunnelBarView::hideRetiredChanged);
        hide->click();
        QCOMPARE(hidden.size(), 1);
        QVERIFY(bar.hideRetired());
        QVERIFY(!test::screenshot(bar, QStringLiteral("funnel-bar-scanning"), QSize(900, 0)).isNull());
    }
};

TAVRIN_TEST(DoormanViewsTest)
#include "DoormanViewsTest.moc"
