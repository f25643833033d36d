#include "StoreFixture.h"

#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Lifecycle/Views/ResonancePage.h"
#include "Tavrin/Lifecycle/Views/TrashSheet.h"
#include "tests/support/FakeGh.h"
#include "tests/support/GitRepo.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

QStringList texts(const QWidget& widget)
{
    QStringList all;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        all << label->text();
    for (const QPushButton* button : widget.findChildren<QPushButton*>())
        all << button->text();
    return all;
}

FolderCache rated(int n, const QString& name, const QString& vision)
{
    WibbeltData data;
    data.scoring.overallGemScore = 40 + n * 10;
    ReEntryReport report;
    report.vision = vision;
    data.report = report;
    return {QUuid::createUuid(), name, "/projects/" + name, data, true};
}

} // namespace

class LifecycleViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QFile::remove(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Wibbelt/resonances.json");
        QDir(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash").removeRecursively();
    }

    void resonancePageShowsItsStates()
    {
        StoreFixture stores;
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        ResonancePage page(stores.store());
        QVERIFY(texts(page).contains("No Rated Projects Yet"));

        stores.store().setCachedFolders({rated(1, "Budget", "household budget planner with receipts"),
                                         rated(3, "Money", "household budget planner in the cloud"),
                                         rated(2, "Notes", "markdown notes for meetings")});
        QVERIFY(texts(page).contains("No Resonances Found"));
        QVERIFY(texts(page).contains("Your 3 rated projects don’t overlap in any notable way."));

        stores.await(resonance.computeResonances()); // no AI back end: word overlap
        QTRY_VERIFY(texts(page).contains("1 clusters"));
        QVERIFY(texts(page).contains("Get a Verdict"));
        QVERIFY(texts(page).contains("Budget"));
        QVERIFY(!test::screenshot(page, "resonance-page", QSize(760, 420)).isNull());

        ResonancePage detail(stores.store(), 0);
        QCOMPARE(detail.selectedId(), resonance.state().resonanceClusters.front().id);
        QVERIFY(texts(detail).contains("Create Merge Plan"));
        QVERIFY(!test::screenshot(detail, "resonance-detail", QSize(760, 420)).isNull());
        ResonancePage outside(stores.store(), 1);
        QVERIFY(!outside.selectedId());
    }

    // The user's own fork, three commits ahead: the warning names them, and gh deletes the fork
    // only after the project's exact name was typed.
    void deletingAnOwnForkNeedsTheExactName()
    {
        test::FakeGh gh;
        gh.answer({"api", "repos/me/p00", "--jq", OwnForkCheck::factsFilter()}, "true\tme\tup/p00\tmain\tmain\n");
        gh.answerPrefix({"api", "repos/up/p00/compare/main...me:main"}, "3\n");
        gh.answerPrefix({"pr", "list", "-R", "up/p00"}, "2\n");
        gh.answerPrefix({"auth", "status"}, "", 0, "  ✓ Token scopes: repo, delete_repo\n");
        gh.answer({"repo", "delete", "me/p00", "--yes"}, "");
        StoreFixture stores;
        stores.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = "me"; });
        const QString watch = stores.repositories("watch", {"p00"});
        test::GitRepo::existing(watch + "/p00").git({"remote", "add", "origin", "git@github.com:me/p00.git"});
        stores.watch(watch);
        stores.store().scanner()->scan(stores.store().state().discoveredProjects.front()); // the remote into the record
        stores.await(stores.store().refreshCache());
        LifecycleStore& lifecycle = stores.store().attach<LifecycleStore>();
        const auto project = stores.store().state().discoveredProjects.front();

        const ForkLookup lookup = OwnForkCheck::ownForkCheck("me/p00", "me", {});
        QCOMPARE(lookup, ForkLookup::own({"me/p00", "up/p00", 3, 2}));
        const DeleteWarning warning = DeleteWarning::of(
            {project.name, lookup, false, true, QString("me/p00"), std::nullopt});
        DeleteProjectDialog dialog(lifecycle, project.id, project.name, warning, lookup.fork);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("p00"));
        QVERIFY(texts(dialog).join('\n').contains(
            "Careful: 3 commits on your fork’s main branch that up/p00 does not have · 2 open pull requests from this "
            "fork — this is lost with the fork."));
        QCOMPARE(dialog.deleteButton()->text(), QString("Delete — Fork with 3 Own Commits"));
        QVERIFY(dialog.forkBox()->isChecked());
        QVERIFY(!test::screenshot(dialog, "delete-own-fork").isNull());

        for (const QString& wrong : {QString("p0"), QString("p00 "), QString("P00")}) {
            dialog.nameField()->setText(wrong);
            QVERIFY2(!dialog.deleteButton()->isEnabled(), qPrintable(wrong));
            QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
        }
        QTest::qWait(50);
        QVERIFY(gh.callsStartingWith({"repo", "delete"}).isEmpty());
        QVERIFY(QFileInfo::exists(watch + "/p00"));

        dialog.nameField()->setText("p00");
        QVERIFY(dialog.deleteButton()->isEnabled());
        QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(stores.store().state().statusMessage,
                                  QString("🗑 p00 deleted — Folder in the Trash · GitHub repo me/p00 deleted"),
                                  20000);
        QCOMPARE(gh.callsStartingWith({"repo", "delete"}), (QList<QStringList>{{"repo", "delete", "me/p00", "--yes"}}));
        QVERIFY(QFileInfo::exists(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/files/p00/README.md"));
    }

    void trashSheetMovesOnlyAfterTheCountIsTyped()
    {
        test::FakeGh gh;
        StoreFixture stores;
        const QString watch = stores.repositories("watch", {"p00", "p01"});
        test::GitRepo::existing(watch + "/p00").pushToBareOrigin();
        test::GitRepo::existing(watch + "/p01").commit("more.txt", "x", "not pushed"); // unpushed: tickable
        stores.watch(watch);
        TrashStore& trash = stores.store().attach<TrashStore>();
        std::vector<TrashItem> items = trash.items();
        items.push_back({QUuid::createUuid(), "loose", watch + "/loose", PortfolioDecision::Verdict::Stopp});
        QDir().mkpath(watch + "/loose");

        TrashSheet sheet(trash, items);
        QTRY_VERIFY_WITH_TIMEOUT(sheet.checked(), 20000);
        QVERIFY(texts(sheet).contains("Move 1 Projects to the Trash"));
        QVERIFY(texts(sheet).contains("Tick All 1"));
        QVERIFY(texts(sheet).contains("Git didn’t answer, so nothing is proven"));
        QVERIFY(!test::screenshot(sheet, "trash-sheet", QSize(600, 480)).isNull());
        sheet.setTyped("2");
        QVERIFY(!sheet.moveEnabled());
        sheet.setTyped(" 1\t");
        QVERIFY(sheet.moveEnabled());
        sheet.setTicked(items[1].id, true); // a tick changes the batch: the count is typed again
        QVERIFY(!sheet.moveEnabled());
        QVERIFY(texts(sheet).contains("Move 2 Projects to the Trash"));
        sheet.setTicked(items[1].id, false);
        sheet.setTyped("1");
        sheet.run();
        QTRY_VERIFY_WITH_TIMEOUT(sheet.balance().has_value(), 20000);
        QCOMPARE(sheet.balance()->trashed, QStringList{"p00"});
        QVERIFY(texts(sheet).contains("✓ 1 in the Trash"));
        QVERIFY(QFileInfo::exists(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/files/p00/README.md"));
        QVERIFY(QFileInfo::exists(watch + "/p01/more.txt"));
        QVERIFY(!test::screenshot(sheet, "trash-sheet-done", QSize(600, 300)).isNull());
    }
};

TAVRIN_TEST(LifecycleViewsTest)
#include "LifecycleViewsTest.moc"
