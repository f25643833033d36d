/*
 * Checks the table's model without a view: rows written as a short string of names go in through
 * setRows, and the order, the signals and the cell contents are read back. The helpers turn such a
 * string into rows and the shown rows into the same kind of string, so a case reads as before,
 * after and shown. Lookups carry what is not part of a row, such as the selected ids, which lets a
 * test change one row's look while the rows themselves stay equal.
 */
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "common/PlatformText.h"
#include "tests/Tavrin/Projects/Table/TableFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

std::vector<TableRow> modelRows(const QString& names)
{
    // Each word becomes one row, and "gh:zed" a remote one named zed. A local project's score is
    // the length of its name, so ccc scores 3 and a scores 1, and the expected sort order can be
    // read off the names. Empty parts are skipped, so an empty string gives no rows.
    std::vector<TableRow> rows;
    for (const QString& name : names.split(u' ', Qt::SkipEmptyParts)) {
        if (name.startsWith(u"gh:"_qs))
            rows.push_back(TableRow::remote(repo(name.mid(3))));
        else
            rows.push_back(TableRow::local(Project(name).gem(name.size())));
    }
    return rows;
}

TableLookups modelLookups(QSet<QUuid> selected = {})
{
    // The time is fixed by rowsNow(), so two lookups made one after the other differ in their
    // selection alone.
    TableSources sources;
    sources.now = rowsNow();
    sources.selected = std::move(selected);
    return TableLookups(std::move(sources));
}

QString shownNames(const ProjectTableModel& model)
{
    QStringList names;
    // Puts the "gh:" back in front of remote rows, so the result can be compared with the string
    // the rows were made from.
    for (int row = 0; row < model.size(); ++row)
        names << (model.rowAt(row).isLocal() ? u""_qs : u"gh:"_qs) + model.rowAt(row).name();
    return names.join(u' ');
}

} // namespace

class ProjectTableModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whatever the change, the model ends with the update's rows and stays consistent.
    void updates_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first fill") << ""
                                    << "a bb ccc gh:zed"
                                    << "a bb ccc gh:zed";
        QTest::newRow("removal in the middle") << "a bb ccc dddd"
                                               << "a dddd"
                                               << "a dddd";
        QTest::newRow("insertions around kept rows") << "bb dddd"
                                                     << "a bb ccc dddd eeeee"
                                                     << "a bb ccc dddd eeeee";
        // The hardest case: ccc goes, eeeee and gh:x come, and dddd moves from last place to
        // first, all in one update.
        QTest::newRow("reorder with insert and removal") << "a bb ccc dddd"
                                                         << "dddd eeeee a gh:x bb"
                                                         << "dddd eeeee a gh:x bb";
        QTest::newRow("everything replaced") << "a bb"
                                             << "ccc dddd"
                                             << "ccc dddd";
        QTest::newRow("emptied") << "a bb gh:zed"
                                 << ""
                                 << "";
        // The second a is dropped and not shown twice; rows are found by identity, which two equal
        // ids would make ambiguous.
        QTest::newRow("a repeated identity keeps its first place") << ""
                                                                   << "a bb a"
                                                                   << "a bb";
    }

    void updates()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        ProjectTableModel model;
        // Attached before the first fill, so the tester follows both updates and fails the test
        // when the model's signals and its row counts or indexes disagree.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(modelRows(before), modelLookups());
        model.setRows(modelRows(after), modelLookups());
        QCOMPARE(shownNames(model), shown);
    }

    // A change of one row's facts redraws that row alone; nothing is inserted, removed or moved.
    void oneChangedRowSignalsOneRow()
    {
        ProjectTableModel model;
        model.setRows(modelRows(u"a bb ccc dddd"_qs), modelLookups());
        // The spies are set up after the first fill, so its inserted rows are not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The rows are the same as before; only the selection in the lookups now holds ccc. The
        // model therefore has to compare what the cells show, not just the rows.
        model.setRows(modelRows(u"a bb ccc dddd"_qs), modelLookups({idOf(u"ccc"_qs)}));
        QCOMPARE(changed.size(), 1);
        // The two arguments are the top left and bottom right index of the changed area. Both in
        // row 2 means ccc alone, counting from 0.
        QCOMPARE(changed[0][0].toModelIndex().row(), 2);
        QCOMPARE(changed[0][1].toModelIndex().row(), 2);
        QVERIFY(model.cell(2, int(TableColumn::Select)).checked);
        QCOMPARE(layout.size() + inserted.size() + removed.size(), 0);

        changed.clear();
        model.setRows(modelRows(u"a bb ccc dddd"_qs), modelLookups({idOf(u"ccc"_qs)}));
        // The same rows with the same selection again are no change, so nothing is redrawn.
        QCOMPARE(changed.size(), 0);
    }

    // A cell of painted buttons names them, so that what reads the cell (assistive technology, the
    // live link's check) knows a press there may retire the project, or reactivate it.
    void aCellOfButtonsIsNamedByThem()
    {
        ProjectTableModel model;
        // One active and one retired project, because the last button differs: Retire for the
        // first, Reactivate for the second.
        std::vector<TableRow> rows{TableRow::local(Project(u"atlas"_qs).gem(3)),
                                   TableRow::local(Project(u"beacon"_qs).gem(2).retired())};
        model.setRows(std::move(rows), modelLookups());
        const auto named = [&model](int row) {
            return model.data(model.index(row, int(TableColumn::Actions)), Qt::AccessibleTextRole).toString();
        };
        // In this desktop's words, as the cell's buttons show them.
        QCOMPARE(named(0), u"Files, Terminal, VS Code, Retire — take it off the list, nothing is moved or deleted"_qs);
        QCOMPARE(named(1), u"Files, Terminal, VS Code, Reactivate"_qs);
        for (const QString& word : PlatformText::otherDesktopWords()) {
            // Matches whole words only, with special characters escaped: a forbidden "File" would
            // not be found inside "Files".
            const QRegularExpression whole(u"\\b"_qs + QRegularExpression::escape(word) + u"\\b"_qs);
            QVERIFY2(!whole.match(named(0)).hasMatch() && !whole.match(named(1)).hasMatch(), qPrintable(word));
        }
    }

    // A new sort moves the rows in one layout change and the selection stays on its project.
    void sortKeepsTheSelectionOnItsRow()
    {
        ProjectTableModel model;
        model.setRows(modelRows(u"a ccc bb gh:zed"_qs), modelLookups());
        QItemSelectionModel selection(&model);
        // Row 1 is ccc in the order given. The selection model holds persistent indexes, which
        // stay right only if the model updates them while it changes its layout.
        selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.setSort(TableSort{SortKey::GemScore, false});
        // Highest score first: 3, 2, 1. The remote row has no score and comes last.
        QCOMPARE(shownNames(model), u"ccc bb a gh:zed"_qs);
        QCOMPARE(layout.size(), 1);
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(model.rowAt(selection.selectedRows().first().row()).name(), u"ccc"_qs);

        // A later update in another page order is shown sorted again.
        model.setRows(modelRows(u"bb a ccc dddd gh:zed"_qs), modelLookups());
        // dddd with 4 goes to the front although the update lists it fourth. That moves ccc from
        // row 0 to row 1, and the selection has to move along.
        QCOMPARE(shownNames(model), u"dddd ccc bb a gh:zed"_qs);
        QCOMPARE(model.rowAt(selection.selectedRows().first().row()).name(), u"ccc"_qs);
    }

    void findsRowsByIdentityAndControl()
    {
        ProjectTableModel model;
        model.setRows(modelRows(u"a gh:zed"_qs), modelLookups());
        // The project is built anew here, so the row is found by an equal id and not by being the
        // same object.
        QCOMPARE(model.rowOfId(TableRow::local(Project(u"a"_qs)).id()), 0);
        QCOMPARE(model.rowOfId(u"gh-me/zed"_qs), 1);
        // A remote row's control id is its id without the "gh-" in front. A text that fits no row
        // gives -1.
        QCOMPARE(model.rowOfControlId(u"me/zed"_qs), 1);
        QCOMPARE(model.rowOfControlId(u"not-a-uuid"_qs), -1);
        QCOMPARE(model.data(model.index(1, int(TableColumn::Name))).toString(), u"zed"_qs);
    }
};

TAVRIN_TEST(ProjectTableModelTest)
#include "ProjectTableModelTest.moc"
