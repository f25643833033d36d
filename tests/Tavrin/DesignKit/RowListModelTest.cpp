/*
 * Checks how a row list model gets from one set of rows to the next: which signals it sends, in
 * what order, and that a selection survives. Short token strings become rows through rowsOf; a
 * first setRows gives the starting state, SignalLog attaches after it, and a second setRows
 * produces the lines to compare. A log attached earlier would also hold the first insert. The
 * later cases check indexes, flags and texts, the roles a change touches, and what a row says to
 * assistive technology.
 */
#include "Tavrin/DesignKit/RowListModel.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <QtTest>

#include <random>

using namespace tavrin;

namespace {

// "a b:B c::sub d:::Go|!Focus" → rows keyed a, b, c, d; a part after the first colon is the
// title (default: the key), after the second the subtitle, after the third the actions, "!"
// before one that cannot be taken (its reason: "why").
std::vector<ListRow> rowsOf(const QString& tokens)
{
    std::vector<ListRow> rows;
    for (const QString& token : tokens.split(u' ', Qt::SkipEmptyParts)) {
        // "a:::Go" splits into "a", two empty parts and "Go". Parts left out at the end are read
        // with value(), which gives an empty string where at() would be out of range.
        const QStringList parts = token.split(u':');
        const QString title = parts.value(1).isEmpty() ? parts.at(0) : parts.at(1);
        ListRow row = ListRow::item(parts.at(0), title, parts.value(2), std::nullopt, u"route:"_qs + parts.at(0));
        // The "!" is cut off with mid(1), so the caption is the same whether or not the action can
        // be taken.
        for (const QString& action : parts.value(3).split(u'|', Qt::SkipEmptyParts))
            row.actions << (action.startsWith(u'!') ? RowAction::unavailable(action.mid(1), u"why"_qs)
                                                    : RowAction::offered(action));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The keys alone, in the model's order, for cases that care about order and not content.
QStringList keysOf(const RowListModel& model)
{
    QStringList keys;
    for (const ListRow& row : model.rows())
        keys << row.key;
    return keys;
}

// Short names for the roles in the expected lines. The four standard roles are spelled out here;
// the others go by the name the model itself gives them.
QString roleName(int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return u"title"_qs;
    case Qt::ToolTipRole:
        return u"tip"_qs;
    case Qt::AccessibleTextRole:
        return u"a11y"_qs;
    case Qt::AccessibleDescriptionRole:
        return u"a11y-actions"_qs;
    default:
        return QString::fromUtf8(RowListModel().roleNames().value(role));
    }
}

// Every structural and data signal of the model, in order, as one line each.
class SignalLog final : public QObject {
public:
    // Structural changes are noted from the "about to" signals, so their numbers are those before
    // the step takes effect. The log is the context of the connections, which end with it.
    explicit SignalLog(RowListModel& model)
    {
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { lines << u"insert %1-%2"_qs.arg(first).arg(last); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { lines << u"remove %1-%2"_qs.arg(first).arg(last); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                [this](const QModelIndex&, int first, int, const QModelIndex&, int before) {
                    // Qt gives the target of a move as the row it lands before, counted before the
                    // move. The first of three rows going to the end is therefore "0->3", not
                    // "0->2".
                    lines << u"move %1->%2"_qs.arg(first).arg(before);
                });
        connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { lines << u"layout"_qs; });
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { lines << u"reset"_qs; });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    QStringList names;
                    for (int role : roles)
                        names << roleName(role);
                    // Sorted, so the expected lines do not depend on the order in which the model
                    // lists its roles.
                    names.sort();
                    lines << u"data %1-%2 %3"_qs.arg(from.row()).arg(to.row()).arg(names.join(u','));
                });
    }
    QStringList lines;
};

} // namespace

class RowListModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void updatesSignalExactlyWhatChanged_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("signals");
        QTest::newRow("same rows") << u"a b c"_qs << u"a b c"_qs << QStringList{};
        // A new title also changes the tooltip and the spoken text, which are made from it. The
        // shape is missing because a one-line title keeps its height.
        QTest::newRow("one title") << u"a b c"_qs << u"a b:B c"_qs << QStringList{u"data 1-1 a11y,row,tip,title"_qs};
        // A row that gains a second line grows, so the shape is among the roles here.
        QTest::newRow("one subtitle") << u"a b c"_qs << u"a b::later c"_qs
                                      << QStringList{u"data 1-1 a11y,row,shape,subtitle,tip"_qs};
        QTest::newRow("an action added") << u"a b"_qs << u"a:::Go b"_qs
                                         << QStringList{u"data 0-0 a11y-actions,row,shape"_qs};
        // The same captions keep the height; the look and what is said change.
        QTest::newRow("an action turned unavailable")
            << u"a:::Go|Focus b"_qs << u"a:::Go|!Focus b"_qs << QStringList{u"data 0-0 a11y-actions,row"_qs};
        QTest::newRow("first rows") << u""_qs << u"a b"_qs << QStringList{u"insert 0-1"_qs};
        QTest::newRow("insert between") << u"a c"_qs << u"a b c"_qs << QStringList{u"insert 1-1"_qs};
        // Neighbouring new rows come as one insert of a run, not as one signal for each row.
        QTest::newRow("insert a run in front") << u"c"_qs << u"a b c"_qs << QStringList{u"insert 0-1"_qs};
        QTest::newRow("insert at the end") << u"a"_qs << u"a b"_qs << QStringList{u"insert 1-1"_qs};
        QTest::newRow("remove one") << u"a b c"_qs << u"a c"_qs << QStringList{u"remove 1-1"_qs};
        // "e" is row 4, "b" and "c" are rows 1 and 2. Removing from the end leaves the numbers of
        // the earlier run valid.
        QTest::newRow("remove two runs, the later first")
            << u"a b c d e"_qs << u"a d"_qs << QStringList{u"remove 4-4"_qs, u"remove 1-2"_qs};
        QTest::newRow("remove all") << u"a b"_qs << u""_qs << QStringList{u"remove 0-1"_qs};
        // One move of "c" is enough; moving "a" and "b" behind it would take more steps.
        QTest::newRow("last to the front") << u"a b c"_qs << u"c a b"_qs << QStringList{u"move 2->0"_qs};
        QTest::newRow("first to the end") << u"a b c"_qs << u"b c a"_qs << QStringList{u"move 0->3"_qs};
        // The data line uses the row's new place: "c" has moved to 0 before its change is told.
        QTest::newRow("moved and changed")
            << u"a b c"_qs << u"c:C a b"_qs << QStringList{u"move 2->0"_qs, u"data 0-0 a11y,row,tip,title"_qs};
        // The steps build on one another: without "b" the list is a c d, moving row 2 to the front
        // gives d a c, and "x" goes in at 1.
        QTest::newRow("removed, moved and inserted")
            << u"a b c d"_qs << u"d x a c"_qs << QStringList{u"remove 1-1"_qs, u"move 2->0"_qs, u"insert 1-1"_qs};
        QTest::newRow("a repeated key keeps its first row")
            << u"a"_qs << u"a b b:second"_qs << QStringList{u"insert 1-1"_qs};
    }
    // Assistive technology hears a row's trailing text after its texts, and hears of its change;
    // the tooltip keeps to the texts.
    void aRowTellsItsTrailingText()
    {
        RowListModel model;
        ListRow row = ListRow::item(u"a"_qs, u"atlas"_qs, u"Fly.io: App · Stop"_qs, std::nullopt, u"r"_qs);
        model.setRows({row});
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), u"atlas\nFly.io: App · Stop"_qs);
        // Attached after the first setRows, so the log holds the change of the trailing text
        // alone.
        SignalLog log(model);
        row.trailing = u"≈ €8.50"_qs;
        model.setRows({row});
        // Neither the tip nor the shape is listed: trailing text adds no line to the row and stays
        // out of the tooltip.
        QCOMPARE(log.lines, QStringList{u"data 0-0 a11y,row"_qs});
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), u"atlas\nFly.io: App · Stop\n≈ €8.50"_qs);
        QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), u"atlas\nFly.io: App · Stop"_qs);
    }

    void updatesSignalExactlyWhatChanged()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, signals);
        RowListModel model;
        // Qt's tester follows the model's signals and fails the test when they do not agree with
        // its contents. It has to exist before the updates it should watch.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        SignalLog log(model);
        // Cutting from the first colon leaves the bare keys: "b:second" becomes "b", which is how
        // the repeated key shows.
        const QStringList keys =
            after.split(u' ', Qt::SkipEmptyParts).replaceInStrings(QRegularExpression(u":.*"_qs), {});
        // The set is smaller than the list when a key is repeated. The expected warning must be
        // announced before setRows; Qt Test also fails the case if it does not come.
        if (QSet<QString>(keys.begin(), keys.end()).size() < keys.size())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"given twice"_qs));
        model.setRows(rowsOf(after));
        QCOMPARE(log.lines, signals);
        // What the model holds is the new rows, data and all (a repeated key keeps its first row).
        std::vector<ListRow> expected = rowsOf(after);
        std::erase_if(expected, [&, seen = QStringList()](const ListRow& row) mutable {
            const bool repeated = seen.contains(row.key);
            seen << row.key;
            return repeated;
        });
        // The signals alone could be right while the data is stale, so the full rows are compared
        // too.
        QVERIFY(model.rows() == expected);
    }

    void aLargeReorderIsOneLayoutChangeThatKeepsTheSelection()
    {
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList forward, backward;
        // The numbers are padded to two digits, giving k00 to k39.
        for (int at = 0; at < 40; ++at)
            forward << u"k%1"_qs.arg(at, 2, 10, QChar(u'0'));
        backward = forward;
        std::reverse(backward.begin(), backward.end());
        model.setRows(rowsOf(forward.join(u' ')));
        QItemSelectionModel selection(&model);
        // Makes the row current and selected in one step; both are checked after the reorder.
        selection.setCurrentIndex(model.indexOfKey(u"k05"_qs), QItemSelectionModel::ClearAndSelect);
        SignalLog log(model);
        model.setRows(rowsOf(backward.join(u' ')));
        // Reversing 40 rows move by move would send a long series of signals, so one layout change
        // is expected in their place.
        QCOMPARE(log.lines, QStringList{u"layout"_qs});
        QCOMPARE(keysOf(model), backward);
        // k05 goes from row 5 to row 34. The selection follows only if the model updates its
        // persistent indexes during the layout change.
        QCOMPARE(selection.currentIndex(), model.indexOfKey(u"k05"_qs));
        QCOMPARE(selection.selectedIndexes(), QModelIndexList{model.indexOfKey(u"k05"_qs)});
    }

    void aSelectedRowThatMovesStaysSelectedAndCurrent()
    {
        RowListModel model;
        model.setRows(rowsOf(u"a b c d"_qs));
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.indexOfKey(u"b"_qs), QItemSelectionModel::ClearAndSelect);
        // One update that removes "c", inserts "x", reorders the rest and retitles "b". The
        // selected row goes from 1 to 2 and must not be taken for removed and added again.
        model.setRows(rowsOf(u"x d b:B a"_qs));
        QCOMPARE(selection.currentIndex().data(RowListModel::KeyRole).toString(), u"b"_qs);
        QCOMPARE(selection.selectedIndexes().size(), 1);
        // The title is read through the selected index, which shows that it points at the updated
        // row.
        QCOMPARE(selection.selectedIndexes().first().data().toString(), u"B"_qs);
    }

    // Whatever the change, the model ends up holding exactly the new rows, in their order.
    void randomUpdatesEndInTheNewOrder()
    {
        // A fixed seed, so a failing round can be met again on the next run.
        QRandomGenerator random(20251217);
        // One model serves the whole loop: each round starts from the rows the round before left
        // behind.
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int round = 0; round < 300; ++round) {
            QStringList keys;
            for (int key = 0; key < 30; ++key)
                if (random.bounded(4) != 0)
                    keys << u"r%1"_qs.arg(key);
            std::shuffle(keys.begin(), keys.end(), std::mt19937(random.generate()));
            if (round % 2) // now and then only a few neighbours swap
                std::sort(keys.begin(), keys.end());
            model.setRows(rowsOf(keys.join(u' ')));
            // The final order is what counts here; which signals led to it is left to the tester
            // and the cases above.
            QCOMPARE(keysOf(model), keys);
        }
    }

    // Only a row of the list, in its one column and under no parent, has an index.
    void anIndexIsARowInTheListsOneColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("underARow");
        QTest::addColumn<bool>("valid");
        QTest::newRow("the first row") << 0 << 0 << false << true;
        QTest::newRow("the last row") << 2 << 0 << false << true;
        QTest::newRow("before the first") << -1 << 0 << false << false;
        QTest::newRow("after the last") << 3 << 0 << false << false;
        // The row exists, so it is the column alone that makes this index invalid.
        QTest::newRow("a second column") << 1 << 1 << false << false;
        QTest::newRow("a negative column") << 1 << -1 << false << false;
        // Row 0 and column 0 would be valid at the top level; the parent makes the difference,
        // since a list has no rows below its rows.
        QTest::newRow("under a row") << 0 << 0 << true << false;
    }
    void anIndexIsARowInTheListsOneColumn()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, underARow);
        QFETCH(bool, valid);
        RowListModel model;
        model.setRows(rowsOf(u"a b c"_qs));
        const QModelIndex parent = underARow ? model.index(1) : QModelIndex();
        const QModelIndex index = model.index(row, column, parent);
        QCOMPARE(index.isValid(), valid);
        if (valid) {
            QCOMPARE(index.row(), row);
            // A valid index must also lead to the right row, so its key is compared and not just
            // its number.
            QCOMPARE(index.data(RowListModel::KeyRole).toString(), QStringList({u"a"_qs, u"b"_qs, u"c"_qs}).at(row));
        }
    }

    void linesKnowTheirRoutesTextsAndFlags()
    {
        RowListModel model;
        // The rows end up as 0 the warning, 1 the section, 2 "a", 3 "b" and 4 the item without a
        // route; the numbers below refer to these.
        std::vector<ListRow> rows{ListRow::warningLine(u"⚠ too many"_qs), ListRow::section(u"now"_qs, u"Now · 2"_qs)};
        std::vector<ListRow> items = rowsOf(u"a:Alpha:first b:Beta"_qs);
        rows.insert(rows.end(), items.begin(), items.end());
        rows.push_back(ListRow::item(u"plain"_qs, u"No route"_qs, {}, std::nullopt, {}));
        model.setRows(rows);
        // Title and subtitle are separate entries in row order, and an empty subtitle adds none.
        QCOMPARE(model.texts(),
                 (QStringList{u"⚠ too many"_qs, u"Now · 2"_qs, u"Alpha"_qs, u"first"_qs, u"Beta"_qs, u"No route"_qs}));
        QCOMPARE(model.indexOfRoute(u"route:b"_qs).row(), 3);
        // The item without a route has an empty one, yet looking for an empty route must not find
        // it.
        QVERIFY(!model.indexOfRoute(QString()).isValid());
        // A section heading has no flags, so it is not even enabled. Of the items, the one with a
        // route can be selected and the one without cannot.
        QCOMPARE(model.flags(model.index(1)), Qt::NoItemFlags);
        QVERIFY(model.flags(model.index(2)).testFlag(Qt::ItemIsSelectable));
        QVERIFY(!model.flags(model.index(4)).testFlag(Qt::ItemIsSelectable));
        QCOMPARE(model.index(2).data(Qt::ToolTipRole).toString(), u"Alpha\nfirst"_qs);
        // A warning, a heading and items with and without a second line differ in shape; three
        // plain rows share one.
        QVERIFY(!model.uniformShapes());
        model.setRows(rowsOf(u"a b c"_qs));
        QVERIFY(model.uniformShapes());
    }

    // A row's shape names what its height follows: a look that can change the height changes it,
    // one that only recolours does not.
    void theShapeFollowsWhatMovesTheHeight_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("moves");
        QTest::newRow("a one-line title retitled") << u"retitle"_qs << false;
        // With two lines allowed, a new title may wrap differently and so change the height; on
        // one line it cannot.
        QTest::newRow("a two-line title retitled") << u"retitle two lines"_qs << true;
        QTest::newRow("the title allowed two lines") << u"two lines"_qs << true;
        QTest::newRow("a medium title") << u"medium"_qs << true;
        QTest::newRow("a strong second line") << u"strong"_qs << true;
        QTest::newRow("a red second line") << u"alert"_qs << false;
        QTest::newRow("a symbol mark") << u"symbol mark"_qs << false;
        QTest::newRow("an action drawn as a symbol") << u"symbol action"_qs << true;
        QTest::newRow("a title in a text style") << u"title style"_qs << true;
        QTest::newRow("a second line in a text style") << u"second style"_qs << true;
        QTest::newRow("no place kept for a mark") << u"no mark place"_qs << true;
        QTest::newRow("a marked row keeps its mark's place") << u"marked, no mark place"_qs << false;
    }
    void theShapeFollowsWhatMovesTheHeight()
    {
        QFETCH(QString, change);
        QFETCH(bool, moves);
        // The starting row has a title, a second line and one action, so a change to each of them
        // has something to act on.
        ListRow before = rowsOf(u"a:Alpha:first:Go"_qs).front();
        // Set before the copy is made, so both rows allow two lines and the title is the one
        // difference.
        if (change == u"retitle two lines")
            before.titleLines = 2;
        // The mark is on both rows. It holds its place by itself, so giving up the kept space
        // changes nothing.
        if (change.startsWith(u"marked"))
            before.mark = RowMark::symbol(u"flag"_qs);
        ListRow after = before;
        if (change.startsWith(u"retitle"))
            after.title = u"Alpha, renamed"_qs;
        else if (change == u"two lines")
            after.titleLines = 2;
        else if (change == u"medium")
            after.titleWeight = QFont::Medium;
        else if (change == u"strong")
            after.subtitleLook = ListRow::SubtitleLook::strong;
        else if (change == u"alert")
            after.subtitleLook = ListRow::SubtitleLook::alert;
        else if (change == u"symbol mark")
            after.mark = RowMark::symbol(u"flag"_qs);
        else if (change == u"title style")
            after.titleStyle = TextStyle::callout;
        else if (change == u"second style")
            after.subtitleStyle = TextStyle::caption;
        else if (change.endsWith(u"no mark place"))
            after.markSpace = false;
        else
            after.actions = {RowAction::trailingSymbol(u"Go"_qs, u"ellipsis.circle"_qs, u"Go on"_qs)};
        // Makes sure the change took hold. Two equal rows would satisfy the cases that expect no
        // new shape without testing anything.
        QVERIFY(before != after);
        QCOMPARE(RowListModel::changedRoles(before, after).contains(RowListModel::ShapeRole), moves);
    }

    // The painted actions are no widgets: the row says them, and which cannot be taken and why.
    void aRowSaysItsActionsAndWhichAreUnavailable()
    {
        RowListModel model;
        model.setRows(rowsOf(u"a:::Go|!Focus b"_qs));
        // One line for each action in the row's order, with the reason after the one that cannot
        // be taken.
        QCOMPARE(model.index(0).data(Qt::AccessibleDescriptionRole).toString(), u"Go\nFocus, unavailable: why"_qs);
        QCOMPARE(model.index(1).data(Qt::AccessibleDescriptionRole).toString(), QString());
        // The drawing side gets the whole row through this role, so the action has to arrive with
        // its state and reason.
        const ListRow shown = model.index(0).data(RowListModel::RowRole).value<ListRow>();
        QCOMPARE(shown.actions.at(1), RowAction::unavailable(u"Focus"_qs, u"why"_qs));
        // A symbol says nothing: its label is said in its place.
        ListRow symbol = rowsOf(u"c:::Go"_qs).front();
        // The caption "…" would mean nothing when spoken; "Actions for c" is what is expected in
        // its place.
        symbol.actions << RowAction::trailingSymbol(u"…"_qs, u"ellipsis.circle"_qs, u"Actions for c"_qs);
        model.setRows({symbol});
        QCOMPARE(model.index(0).data(Qt::AccessibleDescriptionRole).toString(), u"Go\nActions for c"_qs);
        // Said in this desktop's words, as the buttons are drawn.
        ListRow folder = rowsOf(u"d:::Go"_qs).front();
        folder.actions << RowAction::trailingSymbol(u"Show in Finder"_qs, u"folder"_qs, u"Show in Finder"_qs);
        model.setRows({folder});
        QCOMPARE(model.index(0).data(Qt::AccessibleDescriptionRole).toString(), u"Go\nShow in Files"_qs);
    }

    // Quick choices are buttons too: said first, as the row's context menu lists them, whole
    // where the row cuts them; a new proposal says them anew.
    void aRowSaysItsQuickChoicesBeforeItsActions()
    {
        const auto choices = [](const QStringList& titles) {
            QList<QuickChoice> made;
            for (const QString& title : titles)
                made << QuickChoice{title.toLower(), title, title, std::nullopt};
            // The first choice gets a colour so that a change of tint can be tried below; the list
            // must therefore not be empty.
            made.front().tint = QColor(Qt::red);
            return made;
        };
        RowListModel model;
        ListRow row = rowsOf(u"a:::Reached|!Focus"_qs).front();
        row.quick = choices({u"Park"_qs, u"Continue"_qs, u"Stop"_qs, u"Merge into a-rather-long-merge-target"_qs});
        model.setRows({row});
        QCOMPARE(model.index(0).data(Qt::AccessibleDescriptionRole).toString(),
                 u"Park\nContinue\nStop\nMerge into a-rather-long-merge-target\nReached\nFocus, unavailable: why"_qs);
        ListRow proposed = row;
        // The same four choices with the first and third exchanged. Order matters, because it is
        // the order in which they are said and drawn.
        proposed.quick = choices({u"Stop"_qs, u"Continue"_qs, u"Park"_qs, u"Merge into a-rather-long-merge-target"_qs});
        QVERIFY(RowListModel::changedRoles(row, proposed).contains(Qt::AccessibleDescriptionRole));
        QVERIFY(RowListModel::changedRoles(row, proposed).contains(RowListModel::QuickRole));
        // Another tint alone draws anew without a new layout.
        ListRow tinted = row;
        // The words and their order stay, so the buttons keep their size: the choices are drawn
        // again but the row's height is not measured again.
        tinted.quick.front().tint = QColor(Qt::green);
        QCOMPARE(RowListModel::changedRoles(row, tinted).contains(RowListModel::QuickRole), true);
        QCOMPARE(RowListModel::changedRoles(row, tinted).contains(RowListModel::ShapeRole), false);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRows({proposed});
        // The key is unchanged, so the new proposal is one data change on the row and no removal
        // and insert. The third argument of the signal holds the roles.
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed.at(0).at(2).value<QList<int>>().contains(Qt::AccessibleDescriptionRole));
        QVERIFY(model.index(0).data(Qt::AccessibleDescriptionRole).toString().startsWith(u"Stop\nContinue\nPark\n"_qs));
    }
};

TAVRIN_TEST(RowListModelTest)

#include "RowListModelTest.moc"
