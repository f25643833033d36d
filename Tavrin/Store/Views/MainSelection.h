#pragma once

// A list of the main window and the store's selection kept in step: a row the user picks
// becomes the store's mainSelection, and a change of the store's navigation selects its row.
// The list listens to the navigation aspect of the store only.

namespace tavrin {

class RowListView;
class WibbeltStore;

namespace mainSelection {

void follow(RowListView& list, WibbeltStore& store);

} // namespace mainSelection

} // namespace tavrin
