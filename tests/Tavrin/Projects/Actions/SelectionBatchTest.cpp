#include "tests/support/analysis/AnalysisFixture.h"

#include "Tavrin/Projects/RowActions.h"
#include "Tavrin/Projects/RowPayload.h"
#include "Tavrin/Store/WatchFolders.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The rows' select boxes choose what the batch deep analysis works on: three ticked rows of
// four are analysed through the provider, the fourth is left alone.
class SelectionBatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectThenDeepAnalysisOfThree()
    {
        test::AnalysisFixture fixture(4);
        std::vector<PriorityProject> rows;
        for (int index = 0; index < 4; ++index) {
            PriorityProject row;
            row.id = fixture.project(index).id;
            row.name = fixture.project(index).name;
            row.path = fixture.project(index).path;
            rows.push_back(row);
        }
        RowActions::Rows lookup;
        lookup.local = [&rows](const QString& idText) -> std::optional<PriorityProject> {
            for (const PriorityProject& row : rows)
                if (RowPayload::ofId(row.id) == idText)
                    return row;
            return std::nullopt;
        };
        RowActions actions(fixture.store(), lookup, {});
        for (int index : {0, 2, 3})
            actions.checkboxToggled(RowPayload::ofId(rows[std::size_t(index)].id));
        QCOMPARE(fixture.store().folders().selectedProjects().size(), std::size_t(3));
        for (int i = 0; i < 3; ++i)
            fixture.fake().answerAnalyze(test::deepReport(60 + i));

        fixture.analyses().deepAnalyzeSelected(false);
        fixture.waitIdle();
        QCOMPARE(fixture.fake().calls().size(), std::size_t(3));
        QCOMPARE(fixture.store().state().statusLine(), u"✅ Deep analysis done: 3 projects"_qs);
        for (int index : {0, 2, 3})
            QVERIFY(fixture.record(index)->scan && fixture.record(index)->scan->deep);
        QVERIFY(!fixture.record(1) || !fixture.record(1)->scan || !fixture.record(1)->scan->deep);
    }
};

TAVRIN_TEST(SelectionBatchTest)
#include "SelectionBatchTest.moc"
