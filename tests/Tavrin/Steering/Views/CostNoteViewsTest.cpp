/*
 * Hands cost notes to the read model by folder path and checks how they come out as steering text,
 * in a project's decision block and in the stopped list. The rig is itself the note source,
 * registered with the store's read model, so a test changes its map and the views are told through
 * a Qt signal. The first test needs no rig and checks the sentence alone. The other two build
 * their view over the rig and then swap the notes, so they test the following of changes as well
 * as the first showing.
 */
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

// Lets QTest carry a CostNote through a data column and QFETCH. It stands at global scope, where
// Qt needs the metatype specialisation.
Q_DECLARE_METATYPE(tavrin::CostNote)

namespace {

// The steering slice over one stopped project, with cost notes a test sets by folder.
struct CostNoteRig : QObject, CostNoteSource {
    StoreFixture fixture;
    SteeringStore* steering = nullptr;
    QHash<QString, CostNote> notes;
    // Mutable because showCosts is const in the interface but has to record the paths it was asked
    // for.
    mutable QStringList shown;
    FolderCache project = folder(QStringLiteral("old"),
                                 [](WibbeltData& d) { d.decision = decision(PortfolioDecision::Verdict::Stopp); });

    CostNoteRig()
    {
        steering = &fixture.store().attach<SteeringStore>();
        fixture.store().setClock([] { return rowsNow(); });
        // The path is set before the folder goes to the store, because the notes are looked up by
        // exactly this path. Set later, it would change the rig's own copy and not the one handed
        // over.
        project.path = fixture.root() + QStringLiteral("/old");
        fixture.store().setCachedFolders({project});
        ProjectReadModel::forOwners(fixture.store()).provide<CostNoteSource>(this);
    }
    std::optional<CostNote> costNote(const QString& path) const override
    {
        const auto found = notes.constFind(path);
        return found == notes.constEnd() ? std::nullopt : std::optional(*found);
    }
    void showCosts(const QString& path) const override { shown << path; }
    void watchCostNotes(QObject* context, std::function<void()> changed) const override
    {
        // Borrows a signal QObject already has. With context as the receiver, the connection ends
        // when the watcher is destroyed.
        connect(this, &QObject::objectNameChanged, context, changed);
    }
    void changeNotes(QHash<QString, CostNote> next)
    {
        notes = std::move(next);
        // Qt emits objectNameChanged only for a differing name, so each call makes the name
        // longer: "", "+", "++". The map is replaced first, so a watcher that reads at once finds
        // the new notes.
        setObjectName(objectName() + QLatin1Char('+')); // tells the watchers
    }
    SteeringItem item() const { return steering->rows().steeringItems().front(); }
};

} // namespace

class CostNoteViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void costLineText_data()
    {
        QTest::addColumn<CostNote>("note");
        QTest::addColumn<QString>("line");
        QTest::newRow("amount") << CostNote{QStringLiteral("at least €21/month"), {"Supabase", "domain shop.com"}}
                                << "Still holds Supabase, domain shop.com — at least €21/month";
        QTest::newRow("cloud services has no dash part")
            << CostNote{QStringLiteral("Cloud services"), {"Vercel"}} << "Still holds Vercel";
    }
    void costLineText()
    {
        QFETCH(CostNote, note);
        QFETCH(QString, line);
        QCOMPARE(SteeringTexts::costLine(note), line);
    }

    void decisionBlockShowsTheNote()
    {
        CostNoteRig rig;
        DecisionBlock block(*rig.steering, rig.item());
        // Asks for isHidden, not visibility: the block is never shown here, so isVisible would be
        // false in either state.
        QVERIFY(block.costLine()->parentWidget()->isHidden());
        rig.changeNotes({{rig.project.path, {QStringLiteral("at least €21/month"), {"Supabase", "domain shop.com"}}}});
        QVERIFY(!block.costLine()->parentWidget()->isHidden());
        QCOMPARE(block.costLine()->text(),
                 QStringLiteral("Still holds Supabase, domain shop.com — at least €21/month"));
        QVERIFY(!screenshot(block, QStringLiteral("DecisionBlock-cost-line"), QSize(620, 0)).isNull());
        block.viewCostsButton()->click();
        QCOMPARE(rig.shown, QStringList{rig.project.path});
        rig.changeNotes({});
        QVERIFY(block.costLine()->parentWidget()->isHidden());
    }

    void stoppedListSaysWhatItSaves()
    {
        CostNoteRig rig;
        VerdictList stopped(*rig.steering, MainList::Stopp);
        const auto subtitleOfOld = [&] {
            // Reads the model anew at each call. Without a row "old" it gives an empty string,
            // which fails both endsWith checks below.
            for (const ListRow& row : stopped.rows().rows()) {
                if (row.title == QLatin1String("old"))
                    return row.subtitle;
            }
            return QString();
        };
        QVERIFY(!subtitleOfOld().contains(QStringLiteral("€")));
        rig.changeNotes({{rig.project.path, {QStringLiteral("€20/month"), {"Supabase"}}}});
        QVERIFY2(subtitleOfOld().endsWith(QStringLiteral("saves €20/month")), qPrintable(subtitleOfOld()));
        // A note without an amount changes the wording: no "saves", and its title goes on in lower
        // case.
        rig.changeNotes({{rig.project.path, {QStringLiteral("Cloud services"), {"Supabase"}}}});
        QVERIFY(subtitleOfOld().endsWith(QStringLiteral("still holds cloud services")));
    }
};

TAVRIN_TEST(CostNoteViewsTest)
#include "CostNoteViewsTest.moc"
