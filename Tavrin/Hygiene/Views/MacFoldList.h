#pragma once

// The This Computer list as five folding areas (MacArea): each area's header sums it up in a
// mark, a status line and a word, and opens or closes it; one area is open at a time and shows
// its rows beneath, indented. The open area lives in MacAreaStore and follows the selection:
// a route of an area's rows, chosen anywhere, opens that area.

#include "Tavrin/Hygiene/MacArea.h"
#include "Tavrin/Hygiene/Views/MacAreaStatus.h"
#include "Tavrin/Store/MainList.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;
class QVBoxLayout;

namespace tavrin {

class MacAreaStore;
class RowListView;
class WibbeltStore;
struct ListRow;

class MacFoldList final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFoldList)

public:
    struct Fold {
        MacArea area = MacArea::load;
        QWidget* rows = nullptr; // the area's rows; the list takes them
        std::function<MacAreaStatus()> status;
        // What opening the area selects; none leaves the selection.
        std::function<std::optional<QString>()> firstKey = [] { return std::nullopt; };
        // Whether the area shows at all; none: always.
        std::function<bool()> shown;
    };

    MacFoldList(WibbeltStore& store, MacAreaStore& areas, std::vector<Fold> folds, QWidget* parent = nullptr);

    // The header row an area shows for its status, open or closed.
    static ListRow headerRow(MacArea area, const MacAreaStatus& status, bool open);
    // Opens the area, or closes it when it is the open one (its header clicked).
    void toggle(MacArea area);
    // Reads the statuses again and shows the open area's rows.
    void refresh();

    // How long an area takes to fold open or closed, in an ease-in-out curve.
    static constexpr int foldMillis = 150;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Shown {
        Fold fold;
        RowListView* header;
        QWidget* body;
        bool open = false;
        QPointer<QVariantAnimation> motion; // while the body folds open or closed
    };

    // Shows or hides an area's rows; on screen they fold in or out.
    void fold(Shown& shown, bool open);
    void followSelection();

    WibbeltStore& m_store;
    MacAreaStore& m_areas;
    std::vector<Shown> m_folds;
    MainList m_list; // the list the window showed when this one was made for it
};

} // namespace tavrin
