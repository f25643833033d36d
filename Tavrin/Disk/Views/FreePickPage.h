#pragma once

// The pages that list one selection of removable things around the free picker: everything of
// one developer-space kind ("dev:<kind>"), everything of one tier across kinds ("tier:<tier>")
// and the build leftovers of resting projects ("left:all"). They only choose what the picker
// lists; the picker asks and queues. The picker stays across updates, so its ticks do.

#include "Tavrin/DevSpace/DevSpace.h"

#include <QWidget>

#include <variant>

namespace tavrin {

class DetailPage;
class DiskStore;
class FreePicker;
class KitLabel;
class WibbeltStore;

class FreePickPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreePickPage)

public:
    struct Leftovers final {};
    using Selection = std::variant<DevSpace::Kind, DevSpace::Tier, Leftovers>;

    FreePickPage(WibbeltStore& store, DiskStore& disk, Selection selection, QWidget* parent = nullptr);

    FreePicker& picker() const { return *m_picker; }

private:
    void refresh();
    // The measurement's line alone: a running measurement's steps change nothing else here.
    void showProgress();

    DiskStore& m_disk;
    Selection m_selection;
    DetailPage* m_page;
    KitLabel* m_waiting;
    FreePicker* m_picker;
};

} // namespace tavrin
