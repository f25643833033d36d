/*
 * Flattens one window into topology nodes, parents before children. collect starts walk, which
 * adds a node for the widget, then the cells of an item view, then goes down into the child
 * widgets. widgetNode derives role, label and capabilities in that order, since the capabilities
 * depend on the role. The nodes share one output vector and refer to each other only by id, so the
 * id built on the way down is what ties the tree together.
 */
#include "Tavrin/Automation/WidgetNodes.h"

#include "Tavrin/Automation/NodePlace.h"
#include "Tavrin/Automation/RowListNodes.h"
#include "Tavrin/DesignKit/GrowingTextField.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>

namespace tavrin::WidgetNodes {

namespace {

// Counted in QChar units, after runs of white space have been collapsed.
constexpr int maxLabel = 200;

// The first match wins, so the order matters. QCheckBox and QRadioButton derive from
// QAbstractButton and must be tested before it, or they would come out as "button". A window is
// "window" whatever its class, and a widget that matches nothing is a "group".
QString roleOf(const QWidget* widget)
{
    if (widget->isWindow())
        return QStringLiteral("window");
    if (qobject_cast<const QCheckBox*>(widget))
        return QStringLiteral("checkbox");
    if (qobject_cast<const QRadioButton*>(widget))
        return QStringLiteral("radio");
    if (qobject_cast<const QAbstractButton*>(widget))
        return QStringLiteral("button");
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget))
        return QStringLiteral("field");
    if (qobject_cast<const QComboBox*>(widget))
        return QStringLiteral("combo");
    if (qobject_cast<const QTabBar*>(widget))
        return QStringLiteral("tabs");
    if (qobject_cast<const QAbstractItemView*>(widget))
        return QStringLiteral("list");
    if (qobject_cast<const QAbstractSlider*>(widget))
        return QStringLiteral("slider");
    if (qobject_cast<const QLabel*>(widget))
        return QStringLiteral("text");
    return QStringLiteral("group");
}

// An accessible name wins over the widget's own words. Otherwise the first matching class supplies
// the text; a plain container has none and gets no label.
std::optional<QString> labelOf(const QWidget* widget)
{
    QString label = widget->accessibleName();
    if (label.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            label = button->text();
        else if (const auto* text = qobject_cast<const QLabel*>(widget))
            label = text->text();
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            // A masked field (a password, an API key) never tells what was typed.
            label = field->text().isEmpty() || field->echoMode() != QLineEdit::Normal ? field->placeholderText()
                                                                                      : field->text();
        else if (const auto* grows = qobject_cast<const GrowingTextField*>(widget))
            // A field of one to four lines reads like a line field: its words, else its prompt.
            label = grows->text().isEmpty() ? grows->placeholderText() : grows->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            label = combo->currentText();
        else if (widget->isWindow())
            label = widget->windowTitle();
    }
    // Collapsing comes before the test for emptiness, so a label of nothing but spaces or line
    // breaks counts as absent.
    label = label.simplified();
    if (label.isEmpty())
        return std::nullopt;
    return label.left(maxLabel);
}

// Works from the role first and the class second. A text edit is also a scroll area, but its role
// "field" returns early and keeps "type"; a bare scroll area has the role "group" and still gets
// "scroll".
std::vector<QString> capabilitiesOf(const QString& role, const QWidget* widget)
{
    if (role == QStringLiteral("field"))
        return {QStringLiteral("click"), QStringLiteral("type")};
    if (role == QStringLiteral("list") || qobject_cast<const QAbstractScrollArea*>(widget))
        return {QStringLiteral("scroll")};
    if (role == QStringLiteral("group") || role == QStringLiteral("text") || role == QStringLiteral("window")) {
        // A drawn row names itself for accessibility and takes clicks.
        return role == QStringLiteral("group") && !widget->accessibleName().isEmpty()
            ? std::vector<QString>{QStringLiteral("click")}
            : std::vector<QString>{};
    }
    return {QStringLiteral("click")};
}

// Visibility is not looked up here: walk passes over hidden children, and the window itself is the
// caller's choice.
UITopologyNode widgetNode(QWidget* widget, const QString& id, const std::optional<QString>& parent,
                          const QString& screen)
{
    UITopologyNode node;
    node.id = id;
    node.kind = widget->isWindow() ? QStringLiteral("screen") : QStringLiteral("element");
    node.screenID = screen;
    node.parentNodeID = parent;
    node.role = roleOf(widget);
    if (!widget->objectName().isEmpty())
        node.accessibilityID = widget->objectName();
    node.label = labelOf(widget);
    node.visible = true;
    node.enabled = widget->isEnabled();
    node.capabilities = capabilitiesOf(node.role, widget);
    // An empty capability list rules a widget out even when it is enabled: a plain label is
    // enabled, yet not interactable.
    node.interactable = node.enabled && !node.capabilities.empty();
    node.metadata.insert(QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className()));
    if (!widget->toolTip().isEmpty())
        node.metadata.insert(QStringLiteral("toolTip"), widget->toolTip());
    // A named text says what it is in its label; its words are read here.
    if (const auto* text = qobject_cast<const QLabel*>(widget);
        text && !widget->accessibleName().isEmpty() && !text->text().isEmpty())
        node.metadata.insert(QStringLiteral("text"), text->text().simplified().left(maxLabel));
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable())
        node.metadata.insert(QStringLiteral("checked"),
                             button->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    // mapToGlobal moves the widget's own origin to screen coordinates, the same system the item
    // nodes use.
    NodePlace::write(node.metadata, QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    return node;
}

// Every index of `view` below `parent` whose cell shows in the viewport; expanded tree rows go
// on to their children.
void itemNodes(QAbstractItemView* view, const QModelIndex& parent, const QString& viewId, const QString& screen,
               std::vector<UITopologyNode>& out)
{
    const QAbstractItemModel* model = view->model();
    // visualRect answers in viewport coordinates, so the cells are compared with the viewport's
    // rectangle and not with the view's, which also spans headers and scroll bars.
    const QRect shown = view->viewport()->rect();
    const auto* tree = qobject_cast<QTreeView*>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const QRect rect = view->visualRect(index);
            // Drops cells without a rectangle, such as hidden ones, and cells scrolled out of
            // sight. The loops still ask about each row of the model, so the cost grows with the
            // model and not with what shows.
            if (!rect.isValid() || !rect.intersects(shown))
                continue;
            UITopologyNode node;
            node.id = viewId + QStringLiteral("/item:") + QString::number(row) + u':' + QString::number(column);
            // A child row puts its parent's row in front: row 2, column 0 ends in "/item:2:0" at
            // the top level, but in "/item:1.2:0" below row 1. Without it the two could share an
            // id.
            if (parent.isValid())
                node.id = viewId + QStringLiteral("/item:") + QString::number(parent.row()) + u'.'
                    + QString::number(row) + u':' + QString::number(column);
            node.kind = QStringLiteral("item");
            node.screenID = screen;
            // Child rows of a tree hang under the view too, not under their parent row; only the
            // id tells where they belong.
            node.parentNodeID = viewId;
            node.role = QStringLiteral("item");
            const QString text = index.data(Qt::DisplayRole).toString().simplified();
            const QString accessible = index.data(Qt::AccessibleTextRole).toString().simplified();
            // The accessible text is preferred as the label; the displayed text is kept separately
            // in the metadata below.
            if (!(accessible.isEmpty() && text.isEmpty()))
                node.label = (accessible.isEmpty() ? text : accessible).left(maxLabel);
            // A row the list lays out but an ancestor clips away is listed, but not as one to click.
            const std::optional<QRect> seen = NodePlace::seenPart(view->viewport(), rect);
            node.visible = seen.has_value();
            node.enabled = (model->flags(index) & Qt::ItemIsEnabled) && view->isEnabled();
            node.capabilities = {QStringLiteral("click")};
            node.interactable = node.enabled && node.visible;
            node.metadata.insert(QStringLiteral("row"), QString::number(row));
            node.metadata.insert(QStringLiteral("column"), QString::number(column));
            node.metadata.insert(QStringLiteral("selected"),
                                 view->selectionModel() && view->selectionModel()->isSelected(index)
                                     ? QStringLiteral("true")
                                     : QStringLiteral("false"));
            if (!text.isEmpty())
                node.metadata.insert(QStringLiteral("text"), text.left(maxLabel));
            // The place is the part that can be seen, so that a click at its centre hits something
            // showing. With no such part, the whole cell is given in global coordinates.
            NodePlace::write(node.metadata,
                             seen.value_or(QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size())));
            // push_back stores a copy, so describe has to run before it for its additions to reach
            // the list. The quick buttons come afterwards and so follow their row.
            RowListNodes::describe(view, index, node);
            out.push_back(node);
            RowListNodes::quickButtons(view, index, node, out);
        }
        // QTreeView keeps expansion and children on column 0. Only rows without a parent are
        // descended into, so a tree gives at most two levels, which is as much as the id with its
        // single parent row can tell apart.
        const QModelIndex first = model->index(row, 0, parent);
        if (tree && tree->isExpanded(first) && !parent.isValid())
            itemNodes(view, first, viewId, screen, out);
    }
}

// Calls itself for the visible child widgets. A hidden child takes its whole subtree with it, and
// a child that is a window, such as a dialog, is left out because it is a top-level widget of its
// own.
void walk(QWidget* widget, const QString& id, const std::optional<QString>& parent, const QString& screen,
          std::vector<UITopologyNode>& out)
{
    out.push_back(widgetNode(widget, id, parent, screen));
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
        itemNodes(view, view->rootIndex(), id, screen, out);
    // Counts siblings of the same name: two unnamed QPushButton children end in "/QPushButton#0"
    // and "/QPushButton#1". Skipped children are not counted, so showing or hiding an earlier
    // namesake shifts the later numbers.
    QHash<QString, int> seen;
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget || childWidget->isWindow() || !childWidget->isVisible())
            continue;
        const QString name = childWidget->objectName().isEmpty()
            ? QString::fromLatin1(childWidget->metaObject()->className())
            : childWidget->objectName();
        walk(childWidget, id + u'/' + name + u'#' + QString::number(seen[name]++), id, screen, out);
    }
}

} // namespace

// The id serves both as the window's node id and as the screen id of what lies below it. Nodes are
// appended, so calls for several windows can fill one vector.
void collect(QWidget* window, const QString& id, std::vector<UITopologyNode>& out)
{
    walk(window, id, std::nullopt, id, out);
}

} // namespace tavrin::WidgetNodes
