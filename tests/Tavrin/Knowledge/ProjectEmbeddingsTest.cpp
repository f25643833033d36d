/*
 * Checks the text that stands for a project and the vectors the knowledge store derives from it. A
 * warm-up embeds rated projects, keeps the vectors by project id and signals only when they
 * changed. The later tests replace single rows through the store's cache and use warmLooks, a
 * running count of rows looked at, to show that a warm-up does not go through all rows again. A
 * second, fresh KnowledgeStore on the same rows gives the vectors to compare with.
 */
#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ProjectEssence.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using test::projectRow;
using test::StoreFixture;

class ProjectEmbeddingsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void essence_data()
    {
        QTest::addColumn<QString>("scoringNote");
        QTest::addColumn<QString>("reportNote");
        QTest::addColumn<QString>("vision");
        QTest::addColumn<QString>("essence");
        QTest::newRow("note and vision") << u"a note"_qs << QString() << u"a vision"_qs << u"p. a note. a vision"_qs;
        QTest::newRow("name alone") << QString() << QString() << QString() << u"p"_qs;
        // Both notes are set, but only the one from the scoring appears.
        QTest::newRow("scoring note before the report's")
            << u"scored"_qs << u"reported"_qs << u"seen"_qs << u"p. scored. seen"_qs;
        QTest::newRow("report note when the scoring has none")
            << QString() << u"reported"_qs << QString() << u"p. reported"_qs;
    }
    void essence()
    {
        QFETCH(QString, scoringNote);
        QFETCH(QString, reportNote);
        QFETCH(QString, vision);
        FolderCache row = projectRow(u"p"_qs);
        // Empty columns leave the optional fields unset, as in a record that never had them,
        // instead of setting them to empty strings.
        if (!scoringNote.isEmpty())
            row.data->scoring.aiNote = scoringNote;
        if (!reportNote.isEmpty())
            row.data->report->aiNote = reportNote;
        if (!vision.isEmpty())
            row.data->report->vision = vision;
        QTEST(projectEssence(row), "essence");
        // A row without decoded data still gives its name, so the essence must check the data
        // before reading any note.
        FolderCache bare;
        bare.displayName = u"bare"_qs;
        QCOMPARE(projectEssence(bare), u"bare"_qs);
    }

    void warmUpEmbedsRatedProjectsOnceUntilTheirTextChanges()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        FolderCache rated = projectRow(u"rated"_qs, {}, 70);
        const FolderCache unrated = projectRow(u"unrated"_qs);
        store.setCachedFolders({rated, unrated});
        // The spy is made before the first warm-up, so the counts below run on: 1 after the first,
        // still 1 after the second, 2 after the new note.
        QSignalSpy changed(&knowledge, &KnowledgeStore::projectEmbeddingsChanged);
        fixture.await(knowledge.warm());
        // The unrated row has no score and gets no vector, so the only key is the rated project's
        // id.
        QCOMPARE(knowledge.projectEmbeddings().keys(), QList<QUuid>{rated.id});
        const std::vector<float> first = knowledge.projectEmbeddings().value(rated.id);
        QCOMPARE(changed.count(), 1);

        fixture.await(knowledge.warm()); // nothing new: no change, no work
        QCOMPARE(changed.count(), 1);

        // The id stays the same while the text changes, so the vector must be replaced under the
        // same key.
        rated.data->scoring.aiNote = u"now with a note about parsers"_qs;
        store.setCachedFolders({rated, unrated});
        fixture.await(knowledge.warm());
        QCOMPARE(changed.count(), 2);
        QVERIFY(knowledge.projectEmbeddings().value(rated.id) != first);
        QVERIFY(!knowledge.projectEmbeddings().contains(unrated.id));
    }

    // After rows were replaced, a warm-up looks at those rows alone; the vectors it leaves are
    // those a warm-up of every row gives.
    void aWarmUpAfterReplacedRowsLooksAtThoseAlone_data()
    {
        // These are positions in the six rows built below; "told" says whether the warm-up should
        // signal a change.
        QTest::addColumn<QList<int>>("replaced");
        QTest::addColumn<bool>("told");
        QTest::newRow("a rated row with a new note") << QList<int>{1} << true;
        // Row 5 is the only one built without a score, so it gains its first vector here.
        QTest::newRow("an unrated row rated") << QList<int>{5} << true;
        // Row 2 is written back unchanged: it is looked at again, but its vector stays and no
        // signal follows.
        QTest::newRow("a row whose text stays") << QList<int>{2} << false;
        QTest::newRow("two rows at once") << QList<int>{0, 3} << true;
    }
    void aWarmUpAfterReplacedRowsLooksAtThoseAlone()
    {
        QFETCH(QList<int>, replaced);
        QFETCH(bool, told);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        std::vector<FolderCache> rows;
        for (int i = 0; i < 6; ++i)
            rows.push_back(
                projectRow(QStringLiteral("project%1").arg(i), {}, i == 5 ? std::nullopt : std::optional(60 + i)));
        store.setCachedFolders(rows);
        fixture.await(knowledge.warm());
        // The first warm-up looks at every row, the unrated one included, although only five get a
        // vector.
        QCOMPARE(knowledge.warmLooks(), 6);
        QSignalSpy changed(&knowledge, &KnowledgeStore::projectEmbeddingsChanged);
        for (const int at : replaced) {
            // The row is copied out of the store, so it keeps its id and is recognised as a
            // replacement.
            FolderCache row = store.state().cachedFolders.at(std::size_t(at));
            if (at != 2)
                row.data->scoring.aiNote = QStringLiteral("now about parsers and %1").arg(at);
            // Only row 5 has no score and gets 50; the others keep theirs.
            row.data->scoring.overallGemScore = row.data->scoring.overallGemScore.value_or(50);
            store.cache().replaceRow(std::move(row));
        }
        fixture.await(knowledge.warm());
        // The count runs on from the first warm-up: replacing rows 0 and 3 gives 6 + 2 = 8, where
        // a full pass would give 12.
        QCOMPARE(knowledge.warmLooks(), 6 + replaced.size());
        // Two replaced rows still make one signal, since it is sent per warm-up and not per
        // vector.
        QCOMPARE(changed.count(), told ? 1 : 0);
        // This store has never warmed up and so looks at every row, which makes its vectors the
        // reference for the shortened pass.
        KnowledgeStore everyRow(store);
        fixture.await(everyRow.warm());
        QCOMPARE(knowledge.projectEmbeddings(), everyRow.projectEmbeddings());
    }

    // A replaced row is found where it stands now, also when the rows were written whole in
    // another order after the warm-up before.
    void aWarmUpFindsAReplacedRowWhereItStandsNow()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        std::vector<FolderCache> rows;
        for (int i = 0; i < 4; ++i)
            rows.push_back(projectRow(QStringLiteral("project%1").arg(i), {}, 60 + i));
        store.setCachedFolders(rows);
        fixture.await(knowledge.warm());
        const auto replaceWithNote = [&store](std::size_t at, const QString& note) {
            FolderCache row = store.state().cachedFolders.at(at);
            row.data->scoring.aiNote = note;
            store.cache().replaceRow(std::move(row));
        };
        // This replacement makes the store follow a single row once before the order changes.
        replaceWithNote(0, u"first about parsers"_qs);
        fixture.await(knowledge.warm());
        std::vector<FolderCache> reversed = store.state().cachedFolders;
        std::reverse(reversed.begin(), reversed.end());
        // Writing the rows whole makes the next warm-up look at all four again, although no text
        // changed.
        store.setCachedFolders(reversed);
        fixture.await(knowledge.warm());
        // Position 1 now holds project2, which stood at 2 before. A position remembered from the
        // old order would lead to the wrong row and leave project2 with its old vector.
        replaceWithNote(1, u"then about compilers"_qs);
        fixture.await(knowledge.warm());
        // The parts are the first pass, one replaced row, the pass after the whole write and one
        // more replaced row, 10 in all.
        QCOMPARE(knowledge.warmLooks(), 4 + 1 + 4 + 1);
        KnowledgeStore everyRow(store);
        fixture.await(everyRow.warm());
        QCOMPARE(knowledge.projectEmbeddings(), everyRow.projectEmbeddings());
    }
};

TAVRIN_TEST(ProjectEmbeddingsTest)
#include "ProjectEmbeddingsTest.moc"
