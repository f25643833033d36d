/*
 * Adds the rows of a RowListView to the automation topology. describe() enriches the node a row
 * already has, while quickButtons() derives child nodes from the delegate's layout, since the
 * buttons are drawn by the row. Both do nothing for any other kind of view.
 */
#include "Tavrin/Automation/RowListNodes.h"

#include "Tavrin/Automation/NodePlace.h"
#include "Tavrin/DesignKit/RowDelegate.h"
#include "Tavrin/DesignKit/RowListView.h"

namespace tavrin::RowListNodes {

void describe(const QAbstractItemView* view, const QModelIndex& index, UITopologyNode& item)
{
    if (!qobject_cast<const RowListView*>(view))
        return;
    item.metadata.insert(QStringLiteral("key"), index.data(RowListModel::KeyRole).toString());
    item.metadata.insert(QStringLiteral("route"), index.data(RowListModel::RouteRole).toString());
    // The mark is optional: "busy" is written only for a busy row and is otherwise left out, not
    // set to "false".
    const auto mark = index.data(RowListModel::MarkRole).value<std::optional<RowMark>>();
    if (mark && mark->isBusy())
        item.metadata.insert(QStringLiteral("busy"), QStringLiteral("true"));
}

void quickButtons(const QAbstractItemView* view, const QModelIndex& index, const UITopologyNode& item,
                  std::vector<UITopologyNode>& out)
{
    const auto* list = qobject_cast<const RowListView*>(view);
    if (!list)
        return;
    const QRect shown = list->viewport()->rect();
    // visualRect() gives the row's place in viewport coordinates, so the button rectangles can be
    // compared with the viewport's own rectangle and mapped to the screen below.
    const RowLayout layout = RowDelegate::layoutOf(index, list->visualRect(index), list);
    for (const RowLayout::Button& button : layout.buttons) {
        if (!button.rect.intersects(shown))
            continue;
        // A number from 0 up marks an action button, named by its title; a negative one marks a
        // quick choice, named by its key. For an item "r" and an action titled "Open" the node's
        // id is "r/action:Open".
        const bool action = button.action >= 0;
        UITopologyNode node;
        node.id = item.id
            + (action ? QStringLiteral("/action:") + button.choice.title
                      : QStringLiteral("/quick:") + button.choice.key);
        node.kind = QStringLiteral("element");
        node.screenID = item.screenID;
        node.parentNodeID = item.id;
        node.role = QStringLiteral("button");
        node.label = button.choice.title;
        const std::optional<QRect> seen = NodePlace::seenPart(list->viewport(), button.rect);
        node.visible = seen.has_value();
        node.enabled = item.enabled && button.choice.enabled;
        node.interactable = node.enabled && node.visible;
        node.capabilities = {QStringLiteral("click")};
        node.metadata.insert(QStringLiteral("class"),
                             action ? QStringLiteral("RowAction") : QStringLiteral("QuickVerdict"));
        node.metadata.insert(QStringLiteral("toolTip"), button.choice.tooltip);
        if (!action)
            node.metadata.insert(QStringLiteral("proposed"),
                                 button.choice.tint ? QStringLiteral("true") : QStringLiteral("false"));
        // A button that has no seen part still gets a place: its full rectangle in screen
        // coordinates.
        NodePlace::write(
            node.metadata,
            seen.value_or(QRect(list->viewport()->mapToGlobal(button.rect.topLeft()), button.rect.size())));
        out.push_back(std::move(node));
    }
}

} // namespace tavrin::RowListNodes
