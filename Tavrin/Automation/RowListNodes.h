#pragma once

// What the topology adds for the rows of a main-window list (RowListView): each row item names
// its key and route, and the quick verdict buttons the row draws become button nodes below the
// item, each with its title and the place where it is drawn, so that a client clicks them as a
// user does. Items of other views are left as they are.

#include "HarniskRunApp/Bridge/UITopologyNode.h"

#include <vector>

class QAbstractItemView;
class QModelIndex;

namespace tavrin::RowListNodes {

// Adds "key" and "route" to the item's metadata.
void describe(const QAbstractItemView* view, const QModelIndex& index, UITopologyNode& item);
// Appends the row's visible quick choice buttons ("/quick:<key>": on a steering row the verdict's
// stored text) and action buttons ("/action:<caption>"); one that cannot be taken is a disabled
// node whose tooltip says why.
void quickButtons(const QAbstractItemView* view, const QModelIndex& index, const UITopologyNode& item,
                  std::vector<UITopologyNode>& out);

} // namespace tavrin::RowListNodes
