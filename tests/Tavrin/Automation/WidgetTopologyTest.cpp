/*
 * Shows real Qt widgets, reads them with WidgetTopologyProvider and compares the resulting flat
 * list of nodes with what the widgets report about themselves. Node ids are paths: a segment for
 * the window, then one per level, so nodes are found by id or grouped by parentNodeID. The tests
 * build their windows on the stack, wait for exposure, make late state changes and only then take
 * the snapshot, since it reads the state of that moment. The provider looks at visible windows in
 * general, so another plain QWidget window left showing could shift ids such as QWidget#0. Places
 * are compared in global screen coordinates.
 */
#include "HarniskRunApp/Bridge/DebugJSON.h"
#include "Tavrin/Automation/WidgetTopologyProvider.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin;

namespace {

// Returns a pointer into the given vector, or null if no node has the id. The vector must outlive
// the pointer, which is why the tests keep the nodes in a local variable instead of searching a
// temporary, and why each lookup is followed by a null check.
const UITopologyNode* nodeWithId(const std::vector<UITopologyNode>& nodes, const QString& id)
{
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&id](const UITopologyNode& n) { return n.id == id; });
    return found == nodes.end() ? nullptr : &*found;
}

// Collects direct children only, in snapshot order, so comparing the result checks the order as
// well as the set. A node without a parent never matches, because an empty optional differs from
// every string, even an empty one.
QStringList idsBelow(const std::vector<UITopologyNode>& nodes, const QString& parent)
{
    QStringList ids;
    for (const UITopologyNode& node : nodes) {
        if (node.parentNodeID == parent)
            ids << node.id;
    }
    return ids;
}

// The place is stored as text under four metadata keys. A missing or non-numeric value reads as 0,
// so a node without a place comes back as an empty rectangle at the origin.
QRect placeOf(const UITopologyNode& node)
{
    return {node.metadata.value(QStringLiteral("x")).toInt(), node.metadata.value(QStringLiteral("y")).toInt(),
            node.metadata.value(QStringLiteral("w")).toInt(), node.metadata.value(QStringLiteral("h")).toInt()};
}

// A window as the application builds them: named and unnamed widgets, a hidden one, a disabled
// one, a list too short to show all its rows and a tree with one branch open.
struct SmallWindow {
    // The order in which widgets are added is their child order, and the expected id list in
    // aSmallWindowWithItemViews follows it. Adding or moving a widget here changes that list and
    // may change the counters of unnamed widgets.
    SmallWindow()
    {
        window.setWindowTitle(QStringLiteral("Main"));
        auto* layout = new QVBoxLayout(&window);
        park = new QPushButton(QStringLiteral("Park"));
        park->setObjectName(QStringLiteral("park"));
        park->setToolTip(QStringLiteral("Park the project"));
        layout->addWidget(park);
        // Has no object name, so its id is built from the class. The named button above does not
        // use up a number of that class, which makes this one QPushButton#0.
        auto* disabled = new QPushButton(QStringLiteral("Delete"));
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        auto* hidden = new QPushButton(QStringLiteral("Hidden"));
        layout->addWidget(hidden);
        // An explicit hide stays in force when the parent is shown later, so window.show() does
        // not bring this button back.
        hidden->hide();
        auto* check = new QCheckBox(QStringLiteral("Only open"));
        check->setChecked(true);
        layout->addWidget(check);
        auto* search = new QLineEdit;
        search->setPlaceholderText(QStringLiteral("Search"));
        layout->addWidget(search);
        // The run of three spaces is deliberate: the label expected in the node has a single one.
        layout->addWidget(new QLabel(QStringLiteral("Hello   there")));
        auto* row = new QWidget;
        row->setAccessibleName(QStringLiteral("atlas row"));
        // A bare QWidget has no size hint, so without a minimum height the layout could squeeze it
        // to nothing.
        row->setMinimumHeight(10);
        layout->addWidget(row);

        list = new QListView;
        list->setObjectName(QStringLiteral("projects"));
        names.setStringList({QStringLiteral("atlas"), QStringLiteral("beacon"), QStringLiteral("cinder")});
        list->setModel(&names);
        // Needs the model set first, since without rows there is no row height to ask for. With
        // rows of 17 pixels and a frame of 1 the height is 2 * 17 + 2 * 1 = 36: exactly two rows
        // fit and the third lies outside the viewport.
        list->setFixedHeight(list->sizeHintForRow(0) * 2 + 2 * list->frameWidth());
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(list);

        auto* branch = new QStandardItem(QStringLiteral("Group"));
        branch->appendRow(new QStandardItem(QStringLiteral("child")));
        tree.appendRow(branch);
        tree.appendRow(new QStandardItem(QStringLiteral("closed")));
        // Gives the second branch a child so that it is a collapsed branch and not a leaf. The
        // child must stay out of the snapshot.
        tree.item(1)->appendRow(new QStandardItem(QStringLiteral("unseen")));
        treeView = new QTreeView;
        treeView->setObjectName(QStringLiteral("tree"));
        treeView->setHeaderHidden(true);
        treeView->setModel(&tree);
        // Has to come after setModel, which discards the expanded state of the view.
        treeView->expand(tree.index(0, 0));
        // Keeps room for the three rows that show, so the layout does not push them out of view.
        treeView->setMinimumHeight(150);
        layout->addWidget(treeView);
        window.resize(300, 500);
        window.show();
    }

    // Owns the widgets that park, list and treeView point to. As the first member it is destroyed
    // last, after both models; a view whose model is destroyed falls back to an empty one.
    QWidget window;
    QPushButton* park = nullptr;
    QStringListModel names;
    QListView* list = nullptr;
    QStandardItemModel tree;
    QTreeView* treeView = nullptr;
};

} // namespace

// The user-interface graph read from live widgets: one node per visible widget and per item
// an item view shows, each with its role, label, what can be done with it and its place.
class WidgetTopologyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSmallWindowWithItemViews()
    {
        SmallWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        // Selected before the snapshot is taken, so that one of the two visible rows is marked and
        // the other is not.
        shown.list->selectionModel()->select(shown.names.index(1), QItemSelectionModel::Select);
        // The routes passed in come back unchanged as the entry routes of the snapshot.
        const UITopologySnapshot snapshot = WidgetTopologyProvider({QStringLiteral("main")}).take();
        const std::vector<UITopologyNode>& nodes = snapshot.nodes;
        QCOMPARE(snapshot.entryRoutes, std::vector<QString>{QStringLiteral("main")});
        QVERIFY(DebugJSON::encode(snapshot.toJson()));

        // The window has no object name either: class name and counter make up its id, and the
        // title only becomes its label.
        const QString root = QStringLiteral("QWidget#0");
        const UITopologyNode* window = nodeWithId(nodes, root);
        QVERIFY(window);
        QCOMPARE(window->kind, QStringLiteral("screen"));
        QCOMPARE(window->role, QStringLiteral("window"));
        QCOMPARE(window->label, std::optional<QString>(QStringLiteral("Main")));
        QCOMPARE(window->parentNodeID, std::nullopt);
        QVERIFY(!window->interactable);

        // The window's children in child order; the hidden button and the layout are not among
        // them, and unnamed widgets count by class.
        QCOMPARE(idsBelow(nodes, root),
                 (QStringList{root + "/park#0", root + "/QPushButton#0", root + "/QCheckBox#0", root + "/QLineEdit#0",
                              root + "/QLabel#0", root + "/QWidget#0", root + "/projects#0", root + "/tree#0"}));

        const UITopologyNode* park = nodeWithId(nodes, root + "/park#0");
        QVERIFY(park);
        QCOMPARE(park->role, QStringLiteral("button"));
        QCOMPARE(park->accessibilityID, std::optional<QString>(QStringLiteral("park")));
        QCOMPARE(park->label, std::optional<QString>(QStringLiteral("Park")));
        QCOMPARE(park->capabilities, std::vector<QString>{QStringLiteral("click")});
        QVERIFY(park->enabled && park->interactable && park->visible);
        QCOMPARE(park->screenID, std::optional<QString>(root));
        QCOMPARE(park->metadata.value(QStringLiteral("toolTip")), QStringLiteral("Park the project"));
        QCOMPARE(park->metadata.value(QStringLiteral("class")), QStringLiteral("QPushButton"));
        // A widget's own position is relative to its parent, so the expected origin is mapped to
        // the screen; the size needs no mapping.
        QCOMPARE(placeOf(*park), QRect(shown.park->mapToGlobal(QPoint(0, 0)), shown.park->size()));

        const UITopologyNode* disabled = nodeWithId(nodes, root + "/QPushButton#0");
        QVERIFY(disabled);
        QCOMPARE(disabled->label, std::optional<QString>(QStringLiteral("Delete")));
        QVERIFY(!disabled->enabled && !disabled->interactable);

        const UITopologyNode* check = nodeWithId(nodes, root + "/QCheckBox#0");
        QVERIFY(check);
        QCOMPARE(check->role, QStringLiteral("checkbox"));
        QCOMPARE(check->metadata.value(QStringLiteral("checked")), QStringLiteral("true"));

        const UITopologyNode* search = nodeWithId(nodes, root + "/QLineEdit#0");
        QVERIFY(search);
        QCOMPARE(search->role, QStringLiteral("field"));
        QCOMPARE(search->label, std::optional<QString>(QStringLiteral("Search")));
        QCOMPARE(search->capabilities, (std::vector<QString>{QStringLiteral("click"), QStringLiteral("type")}));

        const UITopologyNode* text = nodeWithId(nodes, root + "/QLabel#0");
        QVERIFY(text);
        QCOMPARE(text->role, QStringLiteral("text"));
        QCOMPARE(text->label, std::optional<QString>(QStringLiteral("Hello there")));
        QVERIFY(text->capabilities.empty() && !text->interactable);

        // A drawn row names itself and takes clicks.
        const UITopologyNode* row = nodeWithId(nodes, root + "/QWidget#0");
        QVERIFY(row);
        QCOMPARE(row->role, QStringLiteral("group"));
        QCOMPARE(row->label, std::optional<QString>(QStringLiteral("atlas row")));
        QVERIFY(row->interactable);

        // The list shows two of its three rows: those two are items, the selected one marked.
        const QString listId = root + "/projects#0";
        const UITopologyNode* list = nodeWithId(nodes, listId);
        QVERIFY(list);
        QCOMPARE(list->role, QStringLiteral("list"));
        // Scrolling is offered although the scroll bar is switched off, because the third row is
        // still out of view.
        QCOMPARE(list->capabilities, std::vector<QString>{QStringLiteral("scroll")});
        QStringList items;
        // An item's id ends in its row and column: row 1, column 0 gives /item:1:0. The joined
        // text checks id, label, selection and order in one comparison.
        for (const UITopologyNode& node : nodes) {
            if (node.kind == QStringLiteral("item") && node.parentNodeID == listId)
                items << node.id + u'=' + node.label.value_or(QString()) + u' '
                        + node.metadata.value(QStringLiteral("selected"));
        }
        QCOMPARE(items, (QStringList{listId + "/item:0:0=atlas false", listId + "/item:1:0=beacon true"}));
        const UITopologyNode* beacon = nodeWithId(nodes, listId + "/item:1:0");
        QVERIFY(beacon);
        QCOMPARE(beacon->role, QStringLiteral("item"));
        QVERIFY(beacon->interactable);
        QCOMPARE(beacon->capabilities, std::vector<QString>{QStringLiteral("click")});
        // visualRect is relative to the viewport, not to the list, so the corner is mapped through
        // the viewport. Mapping through the list would be off by the frame.
        const QRect cell = shown.list->visualRect(shown.names.index(1));
        QCOMPARE(placeOf(*beacon), QRect(shown.list->viewport()->mapToGlobal(cell.topLeft()), cell.size()));

        // The open branch of the tree shows its child; the closed one does not.
        const QString treeId = root + "/tree#0";
        QStringList treeItems;
        for (const UITopologyNode& node : nodes) {
            if (node.kind == QStringLiteral("item") && node.parentNodeID == treeId)
                treeItems << node.id + u'=' + node.label.value_or(QString());
        }
        // A nested item's rows are joined by a dot before the column, so the first child of the
        // first row is 0.0:0. Its parent node is still the tree and not the Group item, which is
        // why one filter on the tree's id finds all three.
        QCOMPARE(treeItems,
                 (QStringList{treeId + "/item:0:0=Group", treeId + "/item:0.0:0=child", treeId + "/item:1:0=closed"}));
    }

    // What a field's node names: its accessible name first, else what was typed, else its
    // placeholder; a masked field never gives away what was typed.
    void aFieldNamesItselfWithoutGivingAwayASecret_data()
    {
        // Qt Test runs this function first and then the test of the same name once per row. The
        // column names and types must match the QFETCH lines there, and each row streams its
        // values in column order.
        QTest::addColumn<QLineEdit::EchoMode>("echo");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label"); // empty: no label
        QTest::newRow("plain field shows what was typed") << QLineEdit::Normal << ""
                                                          << "atlas"
                                                          << "atlas";
        // With neither a name nor text, even an unmasked field falls back to its placeholder.
        QTest::newRow("plain field, nothing typed") << QLineEdit::Normal << ""
                                                    << ""
                                                    << "Optional key";
        QTest::newRow("masked field shows its placeholder") << QLineEdit::Password << ""
                                                            << "sk-secret-1"
                                                            << "Optional key";
        // This mode displays characters while they are being edited, yet it counts as masked here:
        // the text must not be used as the label.
        QTest::newRow("masked while typing") << QLineEdit::PasswordEchoOnEdit << ""
                                             << "sk-secret-2"
                                             << "Optional key";
        // The accessible name wins over the placeholder, in masked fields too.
        QTest::newRow("masked field with a name") << QLineEdit::Password << "API key"
                                                  << "sk-secret-3"
                                                  << "API key";
        QTest::newRow("hidden echo") << QLineEdit::NoEcho << ""
                                     << "sk-secret-4"
                                     << "Optional key";
    }
    void aFieldNamesItselfWithoutGivingAwayASecret()
    {
        QFETCH(QLineEdit::EchoMode, echo);
        QFETCH(QString, accessible);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        field->setEchoMode(echo);
        field->setPlaceholderText(QStringLiteral("Optional key"));
        field->setAccessibleName(accessible);
        field->setText(typed);
        layout->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const std::vector<UITopologyNode> nodes = WidgetTopologyProvider().take().nodes;
        const UITopologyNode* node = nodeWithId(nodes, QStringLiteral("QWidget#0/QLineEdit#0"));
        QVERIFY(node);
        // A missing label and an empty one compare alike here.
        QCOMPARE(node->label.value_or(QString()), label);
        // Searches the whole encoded snapshot, so the typed text would also be found in metadata,
        // not just in the label. Masked rows need a non-empty text, because an empty one is
        // contained in any bytes and would fail the check. The text should also avoid characters
        // that JSON escapes, as the search would then miss it.
        if (echo != QLineEdit::Normal)
            QVERIFY(!DebugJSON::encode(WidgetTopologyProvider().take().toJson())->contains(typed.toUtf8()));
    }

    // A list laid out in full inside a scroll area: the rows the area scrolls past are listed but
    // cannot be clicked, and a row half in view is placed where it shows, so that its centre is
    // on the screen.
    void rowsAnAncestorClipsAreNotClickable()
    {
        QStringListModel names;
        QStringList rows;
        for (int i = 0; i < 12; ++i)
            rows << QStringLiteral("row %1").arg(i);
        names.setStringList(rows);
        QScrollArea area;
        // Without frames here and on the list, the row arithmetic below needs no correction for
        // borders.
        area.setFrameShape(QFrame::NoFrame);
        auto* list = new QListView;
        list->setObjectName(QStringLiteral("rows"));
        list->setModel(&names);
        list->setFrameShape(QFrame::NoFrame);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int rowHeight = list->sizeHintForRow(0);
        // Tall enough for all twelve rows, so the list itself clips nothing and only the scroll
        // area around it does. That is the difference from SmallWindow, where the row outside the
        // list's own viewport is not listed at all.
        list->setFixedSize(200, rowHeight * 12);
        area.setWidget(list);
        area.resize(220, rowHeight * 4);
        area.show();
        // The scroll bar limits its value to a range that depends on the laid-out size, so
        // scrolling waits until the area is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Rows 0 to 2 and half of row 3 scrolled past.
        area.verticalScrollBar()->setValue(rowHeight * 3 + rowHeight / 2);

        const std::vector<UITopologyNode> nodes = WidgetTopologyProvider().take().nodes;
        // Finds a row by its text and returns a copy, or an empty optional if it is not listed.
        // The checks below test for presence before reading the node.
        const auto row = [&nodes](int i) {
            for (const UITopologyNode& node : nodes)
                if (node.kind == QStringLiteral("item")
                    && node.metadata.value(QStringLiteral("text")) == QStringLiteral("row %1").arg(i))
                    return std::optional(node);
            return std::optional<UITopologyNode>();
        };
        // The part of the screen through which rows can be seen: the viewport, without the scroll
        // bars.
        const QRect seen(area.viewport()->mapToGlobal(QPoint(0, 0)), area.viewport()->size());
        // Rows 0 and 2 lie above the visible part, 9 and 11 below it.
        for (int i : {0, 2, 9, 11}) {
            QVERIFY2(row(i), qPrintable(QStringLiteral("row %1 is not listed").arg(i)));
            QVERIFY2(!row(i)->visible && !row(i)->interactable, qPrintable(QStringLiteral("row %1").arg(i)));
        }
        // With rows of 20 pixels the scroll value is 3 * 20 + 10 = 70 and the view is 80 tall, so
        // it covers 70 to 150. Row 3 spans 60 to 80 and shows its lower half, row 4 is whole, and
        // row 7 spans 140 to 160 and shows its upper half.
        for (int i : {3, 4, 7}) {
            QVERIFY2(row(i) && row(i)->visible && row(i)->interactable, qPrintable(QStringLiteral("row %1").arg(i)));
            QVERIFY2(seen.contains(placeOf(*row(i))), qPrintable(QStringLiteral("row %1").arg(i)));
        }
        // Written as a difference because of odd heights: at 17 pixels the scroll hides 17 / 2 = 8
        // of row 3 and leaves 9, not 8.
        QCOMPARE(placeOf(*row(3)).height(), rowHeight - rowHeight / 2);
        QCOMPARE(placeOf(*row(4)).height(), rowHeight);
    }

    // The model's items stay enabled throughout; only the view is switched off, and its items have
    // to follow it.
    void aDisabledViewDisablesItsItems()
    {
        SmallWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.list->setEnabled(false);
        const std::vector<UITopologyNode> nodes = WidgetTopologyProvider().take().nodes;
        const UITopologyNode* atlas = nodeWithId(nodes, QStringLiteral("QWidget#0/projects#0/item:0:0"));
        QVERIFY(atlas);
        QVERIFY(!atlas->enabled && !atlas->interactable);
    }

    // A list row's quick verdicts are drawn, not widgets: they are buttons below the row's item,
    // the proposal first, each where a click finds it.
    void aListRowShowsItsQuickVerdicts()
    {
        using Verdict = PortfolioDecision::Verdict;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new RowListView;
        list->setObjectName(QStringLiteral("steering"));
        layout->addWidget(list);
        ListRow atlas = ListRow::item(QStringLiteral("row:atlas"), QStringLiteral("atlas"), QStringLiteral("Quiet"),
                                      std::nullopt, QStringLiteral("11111111-1111-4111-8111-111111111111"));
        // With Park proposed, three buttons are expected: Park moves to the front and is not
        // repeated after Continue and Stop.
        atlas.quick = QuickVerdicts::offered(Verdict::Park, std::nullopt);
        ListRow beacon = ListRow::item(QStringLiteral("row:beacon"), QStringLiteral("beacon"), QString(), std::nullopt,
                                       QStringLiteral("22222222-2222-4222-8222-222222222222"));
        // A merge carries its target, which appears in the caption as Merge into atlas. It comes
        // on top of Continue, Park and Stop, so this row has four buttons.
        beacon.quick = QuickVerdicts::offered(Verdict::Merge, QStringLiteral("atlas"));
        // The section heading takes row 0 and is listed as an item without buttons. The two
        // projects are therefore item:1:0 and item:2:0.
        list->rows().setRows({ListRow::section(QStringLiteral("section:due"), QStringLiteral("Due")), atlas, beacon});
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const std::vector<UITopologyNode> nodes = WidgetTopologyProvider().take().nodes;
        const QString listId = QStringLiteral("QWidget#0/steering#0");
        QStringList rows;
        QStringList buttons;
        for (const UITopologyNode& node : nodes) {
            if (node.kind == QStringLiteral("item") && node.parentNodeID == listId)
                rows << node.metadata.value(QStringLiteral("text"));
            // Buttons hang below the row's item and not below the list, so the parent's id is
            // matched by prefix. The window has no parent, hence the test before the dereference.
            // Cutting off the list's id leaves the short form /item:1:0.
            if (node.role == QStringLiteral("button") && node.parentNodeID
                && node.parentNodeID->startsWith(listId + QStringLiteral("/item:")))
                buttons << node.parentNodeID->mid(listId.size()) + u' ' + node.label.value_or(QString()) + u' '
                        + node.metadata.value(QStringLiteral("proposed"));
        }
        QCOMPARE(rows, (QStringList{QStringLiteral("Due"), QStringLiteral("atlas"), QStringLiteral("beacon")}));
        QCOMPARE(buttons,
                 (QStringList{QStringLiteral("/item:1:0 Park true"), QStringLiteral("/item:1:0 Continue false"),
                              QStringLiteral("/item:1:0 Stop false"), QStringLiteral("/item:2:0 Merge into atlas true"),
                              QStringLiteral("/item:2:0 Continue false"), QStringLiteral("/item:2:0 Park false"),
                              QStringLiteral("/item:2:0 Stop false")}));

        const UITopologyNode* row = nodeWithId(nodes, listId + QStringLiteral("/item:1:0"));
        QVERIFY(row);
        QCOMPARE(row->metadata.value(QStringLiteral("key")), QStringLiteral("row:atlas"));
        QCOMPARE(row->metadata.value(QStringLiteral("route")), QStringLiteral("11111111-1111-4111-8111-111111111111"));
        const UITopologyNode* park = nodeWithId(nodes, listId + QStringLiteral("/item:1:0/quick:park"));
        QVERIFY(park);
        QVERIFY(park->interactable);
        // The view is asked for the button's rectangle by row key and verdict key, in viewport
        // coordinates. It must not be empty, or the comparison of places would prove nothing about
        // a drawn button.
        const QRect drawn = list->quickButtonRect(QStringLiteral("row:atlas"), QuickVerdicts::keyOf(Verdict::Park));
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(placeOf(*park), QRect(list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
    }

    // A row's actions are buttons of their own, one node each, named by their caption.
    void aListRowShowsItsActions()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new RowListView;
        list->setObjectName(QStringLiteral("goals"));
        layout->addWidget(list);
        ListRow goal = ListRow::item(QStringLiteral("goal:1"), QStringLiteral("Ship"), QStringLiteral("Fri, Dec 11"),
                                     std::nullopt, QStringLiteral("goal:1"));
        // Two actions that can be taken and one that cannot, whose second argument is the reason
        // expected as its tool tip.
        goal.actions = {RowAction::offered(QStringLiteral("Reached")), RowAction::offered(QStringLiteral("Change…")),
                        RowAction::unavailable(QStringLiteral("Set Focus"), QStringLiteral("Full."))};
        list->rows().setRows({goal});
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::vector<UITopologyNode> nodes = WidgetTopologyProvider().take().nodes;
        const QString rowId = QStringLiteral("QWidget#0/goals#0/item:0:0");
        for (const QString& caption : {QStringLiteral("Reached"), QStringLiteral("Change…")}) {
            // The caption is part of the id exactly as written, with its ellipsis character and,
            // for Set Focus, its space. The same caption is the key for asking the view where the
            // button is drawn.
            const UITopologyNode* button = nodeWithId(nodes, rowId + QStringLiteral("/action:") + caption);
            QVERIFY2(button, qPrintable(caption));
            QCOMPARE(button->metadata.value(QStringLiteral("class")), QStringLiteral("RowAction"));
            QCOMPARE(button->label, std::optional(caption));
            const QRect drawn = list->actionButtonRect(QStringLiteral("goal:1"), caption);
            QCOMPARE(placeOf(*button), QRect(list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
            QVERIFY(button->enabled && button->interactable);
        }
        // One that cannot be taken is there, disabled, and says why.
        const UITopologyNode* unavailable = nodeWithId(nodes, rowId + QStringLiteral("/action:Set Focus"));
        QVERIFY(unavailable);
        QVERIFY(!unavailable->enabled && !unavailable->interactable);
        QCOMPARE(unavailable->metadata.value(QStringLiteral("toolTip")), QStringLiteral("Full."));
    }

    // Windows come in a fixed order whatever order Qt keeps them in; hidden ones are left out.
    void everyVisibleWindowIsAScreen()
    {
        // The window titled B is created and shown before A, so neither creation order nor show
        // order gives the expected result. The one titled C is never shown.
        QWidget second;
        second.setWindowTitle(QStringLiteral("B"));
        QWidget first;
        first.setWindowTitle(QStringLiteral("A"));
        QWidget hidden;
        hidden.setWindowTitle(QStringLiteral("C"));
        second.show();
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first) && QTest::qWaitForWindowExposed(&second));
        const UITopologySnapshot snapshot = WidgetTopologyProvider().take();
        QStringList screens;
        for (const UITopologyNode& node : snapshot.nodes) {
            if (node.kind == QStringLiteral("screen"))
                screens << node.id + u'=' + node.label.value_or(QString());
        }
        // Counters are given out after ordering: A becomes QWidget#0 although it was shown last.
        QCOMPARE(screens, (QStringList{QStringLiteral("QWidget#0=A"), QStringLiteral("QWidget#1=B")}));
        // The count is stored as text and leaves out the hidden window.
        QCOMPARE(snapshot.metadata.value(QStringLiteral("windows")), QStringLiteral("2"));
    }
};

// The moc file has to be included after the class, because a Q_OBJECT class defined in a source
// file has its generated code compiled as part of that same file.
TAVRIN_TEST(WidgetTopologyTest)

#include "WidgetTopologyTest.moc"
