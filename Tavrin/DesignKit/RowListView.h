#pragma once

// The list view of every list of the main window: a RowListModel painted by a RowDelegate,
// scrolled by the pixel, never sideways, in the colours of the window around it. It is its own
// scroll area. Picking a selectable row (click or arrow keys) reports the row's route; the
// owner hands it to the store, whose selection comes back through showSelection(), which
// selects the row without reporting it again and without scrolling it away.
//
// The buttons a row draws answer the keyboard too: the context menu of a row (the Menu key or
// Shift+F10 on the current row, a right click on any) lists them, and choosing one reports what a
// click on it reports.
//
// A list of a feature is a RowListView whose owner feeds rows():
//
//     class UsageList final : public RowListView {
//         UsageList(UsageStore& usage, WibbeltStore& store) {
//             mainSelection::follow(*this, store); // picking ↔ the store's selection
//             connect(&usage, &UsageStore::changed, this, &UsageList::refresh);
//             refresh();
//         }
//         void refresh() { rows().setRows(usageRows(m_usage.state())); }
//     };

#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/DesignKit/RowListModel.h"

#include <QListView>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

namespace tavrin {

class RowDelegate;
class RowFilterModel;

class RowListView : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowListView)

public:
    explicit RowListView(QWidget* parent = nullptr);
    ~RowListView() override;

    RowListModel& rows() const { return *m_rows; }
    // Puts the rows within the live link's reach (liveReachArea::shows): a press or Enter on a row
    // only selects it, folds a section of the list or opens a page inside the window. The code
    // that makes the list and knows what its press does calls it, once the list is made (a class
    // from its own constructor); a list is out of reach without it, and a class derived from a
    // marked one carries no mark. The buttons a row paints stay out of reach.
    void markRowsShowOnly();
    RowDelegate& delegate() const { return *m_delegate; }

    // Holds this route as the selection and selects its row (none or an unknown one: no row),
    // without reporting it; a row with the route that comes later is selected then.
    void showSelection(const std::optional<QString>& route);
    // The route of the selected row; absent when none is selected.
    std::optional<QString> selectedRoute() const;
    // Where the quick choice button with the key `choice` stands on the row with that key, in the
    // viewport's coordinates; empty when the row shows no such button.
    QRect quickButtonRect(const QString& key, const QString& choice) const;
    // The same for the action button with that caption.
    QRect actionButtonRect(const QString& key, const QString& action) const;
    // A widget standing above the rows (the first-run prompt), as wide as the list and as high as
    // it asks for at that width, also when that changes; shown, and hidden takes no room. The list
    // takes it over.
    void setHeader(QWidget* header);
    // Lays the header out again, after it was shown, hidden or changed.
    void placeHeader();
    // Shows the rows through `filter`, whose source is rows(): a search field narrows the list
    // without building it again. The list takes the filter over.
    void showThrough(RowFilterModel* filter);
    // As tall as its rows and without a scroll bar of its own: a list that is one part of a page
    // that scrolls as a whole.
    void fitRows();
    void doItemsLayout() override;

Q_SIGNALS:
    // The user picked a selectable row.
    void routeChosen(const QString& route);
    // The user clicked a quick choice button of the row with this key; `choice` is its key.
    void quickChosen(const QString& key, const QString& choice);
    // The user clicked an action button of the row with this key.
    void actionChosen(const QString& key, const QString& action);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // Lays the rows out again whenever `model` adds, removes or moves some.
    void follow(QAbstractItemModel* model);
    // The index shown for an index of rows().
    QModelIndex shownIndex(const QModelIndex& row) const;
    void relayout();
    // Turns the rings of busy rows while the list holds one, and stops once it holds none.
    void followBusyRows();
    void layOutLater();
    // Lays the rows out again when only rows from `first` on changed height: the rows above it
    // keep their place, so only the part of the list from its top down is drawn again.
    void layoutBelow(int first);
    // True when the rows keep the heights they are laid out at, so that no other row moves.
    bool heightsKept(int first, int last) const;
    void applySelection();
    void hoverAt(const QPoint& point);
    // The first button of the row with `key`, laid out where the row stands now, that `matches`;
    // absent when it shows none.
    using ButtonTest = std::function<bool(const RowLayout::Button&, const ListRow&)>;
    std::optional<RowLayout::Button> buttonWhere(const QString& key, const ButtonTest& matches) const;
    // Whether a row paints a button at this point of the viewport.
    bool paintedButtonAt(QPoint viewportPoint) const;
    // Pops up the menu of the buttons of the row at `index`: at `at` (global), or from the
    // keyboard below the row's first button. False when the row has none.
    bool openRowMenu(const QModelIndex& index, std::optional<QPoint> at);
    // Reports the entry chosen in the menu of the row `shown`, if the row still offers that
    // button and it can be taken.
    void chooseFromMenu(const ListRow& shown, const RowLayout::Button& button);

    RowListModel* m_rows;
    RowDelegate* m_delegate;
    QTimer* m_busyTick;
    QPersistentModelIndex m_hovered;
    // The selection the list holds: shown by the store, or picked here.
    std::optional<QString> m_route;
    bool m_showingSelection = false;
    QPointer<QWidget> m_header;
    // The first row whose height changed, while that is all that changed since the last layout;
    // absent once anything else asks for a layout (rows came, went or moved, fonts, size).
    std::optional<int> m_heightsFrom;
    bool m_layoutWhole = true;
    bool m_fitsRows = false;
};

} // namespace tavrin
