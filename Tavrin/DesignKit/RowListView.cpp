#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/RowDelegate.h"
#include "Tavrin/DesignKit/RowFilterModel.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QAbstractProxyModel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace tavrin {

namespace {

bool isQuick(const RowLayout::Button& button, const QString& choice)
{
    return button.action < 0 && button.choice.key == choice;
}

bool isAction(const RowLayout::Button& button, const ListRow& row, const QString& caption)
{
    return button.action >= 0 && row.actions.value(button.action).caption == caption;
}

// The buttons as the row lists them: its quick choices, then its actions in their order,
// wherever each is drawn.
std::vector<const RowLayout::Button*> inMenuOrder(const RowLayout& layout)
{
    std::vector<const RowLayout::Button*> buttons;
    for (const RowLayout::Button& button : layout.buttons)
        buttons.push_back(&button);
    std::stable_sort(buttons.begin(), buttons.end(), [](const RowLayout::Button* one, const RowLayout::Button* other) {
        return one->action < other->action;
    });
    return buttons;
}

// A button's menu entry reads as the button: its title as drawn (a cut one cut alike), for a
// symbol its label, which says what the symbol does. An ampersand stays a character.
QString entryText(const RowLayout::Button& button, const QFontMetrics& metrics, int width)
{
    const bool labelled = !button.symbol.isEmpty() && button.choice.enabled && !button.choice.tooltip.isEmpty();
    QString text = labelled ? metrics.elidedText(button.choice.tooltip, Qt::ElideRight, width) : button.choice.title;
    return text.replace(u'&', QStringLiteral("&&"));
}

// Where the menu opened from the keyboard stands: below the row's first button, inside the rows.
QPoint menuPlace(const QRect& first, const QRect& rows)
{
    const QPoint below = first.bottomLeft() + QPoint(0, 1);
    return QPoint(std::clamp(below.x(), rows.left(), rows.right()), std::clamp(below.y(), rows.top(), rows.bottom()));
}

} // namespace

RowListView::RowListView(QWidget* parent)
    : QListView(parent), m_rows(new RowListModel(this)), m_delegate(new RowDelegate(this)), m_busyTick(new QTimer(this))
{
    m_busyTick->setInterval(BusyMark::tick);
    connect(m_busyTick, &QTimer::timeout, this, [this] {
        if (isVisible())
            viewport()->update();
    });
    setModel(m_rows);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rows take the visible width: a new width lays them out again (lines that wrap grow).
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    setMouseTracking(true);
    connect(m_delegate, &RowDelegate::quickChosen, this, &RowListView::quickChosen);
    connect(m_delegate, &RowDelegate::actionChosen, this, &RowListView::actionChosen);
    follow(m_rows);
}

RowListView::~RowListView() = default;

// The buttons a row paints act, and stay out of the live link's reach wherever they stand.
void RowListView::markRowsShowOnly()
{
    liveReachArea::shows(this, [this](QPoint local) { return paintedButtonAt(viewport()->mapFrom(this, local)); });
}

void RowListView::follow(QAbstractItemModel* model)
{
    connect(model, &QAbstractItemModel::rowsInserted, this, &RowListView::relayout);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowListView::relayout);
    connect(model, &QAbstractItemModel::rowsMoved, this, &RowListView::relayout);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RowListView::relayout);
}

void RowListView::showThrough(RowFilterModel* filter)
{
    Q_ASSERT(filter->sourceModel() == m_rows);
    filter->setParent(this);
    QItemSelectionModel* before = selectionModel();
    disconnect(m_rows, nullptr, this, nullptr);
    setModel(filter);
    delete before; // the view made it for the model it showed
    follow(filter);
    relayout();
}

void RowListView::fitRows()
{
    m_fitsRows = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    relayout();
}

QModelIndex RowListView::shownIndex(const QModelIndex& row) const
{
    if (const auto* filter = qobject_cast<const QAbstractProxyModel*>(model()))
        return filter->mapFromSource(row);
    return row;
}

void RowListView::showSelection(const std::optional<QString>& route)
{
    m_route = route;
    applySelection();
}

// The held route's row selected, or none; without reporting it, and scrolling only to bring a
// hidden row into sight.
void RowListView::applySelection()
{
    const QModelIndex index = m_route ? shownIndex(m_rows->indexOfRoute(*m_route)) : QModelIndex();
    if (selectedRoute() == (index.isValid() ? m_route : std::nullopt))
        return;
    const QScopedValueRollback showing(m_showingSelection, true);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
}

std::optional<QString> RowListView::selectedRoute() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first().data(RowListModel::RouteRole).toString();
}

QRect RowListView::quickButtonRect(const QString& key, const QString& choice) const
{
    const std::optional<RowLayout::Button> button = buttonWhere(
        key, [&choice](const RowLayout::Button& candidate, const ListRow&) { return isQuick(candidate, choice); });
    return button ? button->rect : QRect();
}

QRect RowListView::actionButtonRect(const QString& key, const QString& action) const
{
    const std::optional<RowLayout::Button> button = buttonWhere(
        key,
        [&action](const RowLayout::Button& candidate, const ListRow& row) { return isAction(candidate, row, action); });
    return button ? button->rect : QRect();
}

std::optional<RowLayout::Button> RowListView::buttonWhere(const QString& key, const ButtonTest& matches) const
{
    const QModelIndex index = shownIndex(m_rows->indexOfKey(key));
    if (!index.isValid())
        return std::nullopt;
    const ListRow row = index.data(RowListModel::RowRole).value<ListRow>();
    const RowLayout layout = RowDelegate::layoutOf(index, visualRect(index), this);
    for (const RowLayout::Button& button : layout.buttons)
        if (matches(button, row))
            return button;
    return std::nullopt;
}

bool RowListView::paintedButtonAt(QPoint viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return false;
    return RowDelegate::layoutOf(index, visualRect(index), this).buttonAt(viewportPoint) != nullptr;
}

void RowListView::setHeader(QWidget* header)
{
    header->setParent(this);
    header->show(); // a new parent hides it; its owner hides it again where it must not show
    header->installEventFilter(this); // its layout asks again when its height may have changed
    m_header = header;
    placeHeader();
}

void RowListView::placeHeader()
{
    int height = 0;
    const int width = viewport()->width();
    if (m_header && !m_header->isHidden()) {
        height = m_header->heightForWidth(width);
        if (height < 0) // a header whose height does not follow its width
            height = std::max(m_header->sizeHint().height(), m_header->minimumHeight());
    }
    setViewportMargins(0, height, 0, 0);
    if (m_header)
        m_header->setGeometry(frameWidth(), frameWidth(), width, height);
}

void RowListView::resizeEvent(QResizeEvent* event)
{
    // The scroll bar that a layout shows or hides resizes the rows' area in the middle of that
    // layout, which QListView takes as it is.
    if (state() != ExpandingState)
        m_layoutWhole = true;
    QListView::resizeEvent(event);
    // QListView lays its items out again only when its height changes (the flow's direction),
    // but a row's height follows the width its texts wrap in: a narrower list needs taller rows.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
    placeHeader();
}

bool RowListView::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent() || event->type() == QEvent::FontChange) {
        m_delegate->forgetFonts();
        relayout(); // the fonts, and with them the heights, changed
    } else if (event->type() == QEvent::ParentChange) {
        m_delegate->forgetFonts(); // the text size is the new window's
    }
    return QListView::event(event);
}

bool RowListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::LayoutRequest)
        placeHeader();
    return QListView::eventFilter(watched, event);
}

void RowListView::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    // The desktop's keys for a context menu. Where the platform turns the Menu key into a context
    // menu event of its own, that one came first, and the menu it opened takes this key.
    const bool menuKey = (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && openRowMenu(currentIndex(), std::nullopt)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// From the keyboard the menu is the current row's; from the pointer, that of the row under it.
void RowListView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = keyboard ? currentIndex() : indexAt(event->pos());
    event->setAccepted(openRowMenu(index, keyboard ? std::nullopt : std::optional(event->globalPos())));
}

// The entries are the buttons the delegate draws and hit-tests, enabled and explained alike.
bool RowListView::openRowMenu(const QModelIndex& index, std::optional<QPoint> at)
{
    if (!index.isValid())
        return false;
    const ListRow row = index.data(RowListModel::RowRole).value<ListRow>();
    const QRect laid = visualRect(index);
    const RowLayout layout = RowDelegate::layoutOf(index, laid, this);
    const std::vector<const RowLayout::Button*> buttons = inMenuOrder(layout);
    if (buttons.empty())
        return false;
    if (!at) {
        scrollTo(index); // the menu stands below the row the keys are on
        const QRect first = buttons.front()->rect.translated(visualRect(index).topLeft() - laid.topLeft());
        at = viewport()->mapToGlobal(menuPlace(first, viewport()->rect()));
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowButtons"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    const int widest = std::max(viewport()->width(), 200);
    for (const RowLayout::Button* button : buttons) {
        QAction* entry = menu->addAction(entryText(*button, menu->fontMetrics(), widest));
        entry->setToolTip(button->choice.tooltip);
        entry->setEnabled(button->choice.enabled);
        if (!button->symbol.isEmpty())
            entry->setIcon(Icons::pixmap(button->symbol, RowLayout::symbolSide, Color::secondary(menu->palette()),
                                         devicePixelRatioF()));
        connect(entry, &QAction::triggered, this, [this, row, shown = *button] { chooseFromMenu(row, shown); });
    }
    menu->popup(*at);
    return true;
}

// The row may have changed while its menu was open: only a button it still offers, as it is
// now, is reported, so that an entry never does what its row no longer shows.
void RowListView::chooseFromMenu(const ListRow& shown, const RowLayout::Button& button)
{
    const QString& key = shown.key;
    const QString caption = button.action >= 0 ? shown.actions.value(button.action).caption : QString();
    const std::optional<RowLayout::Button> now = buttonWhere(
        key, [&button, &caption](const RowLayout::Button& candidate, const ListRow& row) {
            if (button.action >= 0)
                return isAction(candidate, row, caption);
            // The row may offer the key by now for a choice that says something else.
            return isQuick(candidate, button.choice.key) && candidate.choice.tooltip == button.choice.tooltip;
        });
    if (now)
        m_delegate->choose(shownIndex(m_rows->indexOfKey(key)), *now);
}

void RowListView::leaveEvent(QEvent* event)
{
    hoverAt(QPoint(-1, -1));
    QListView::leaveEvent(event);
}

void RowListView::hoverAt(const QPoint& point)
{
    const QModelIndex index = indexAt(point);
    if (m_hovered.isValid() && m_hovered != index)
        viewport()->update(visualRect(m_hovered));
    m_hovered = index;
    m_delegate->setHover(index, point);
    if (index.isValid())
        viewport()->update(visualRect(index));
}

void RowListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    // A click on a line that cannot be selected (one without a route) brings a range without
    // any selectable index.
    const QModelIndexList indexes = selected.indexes();
    if (m_showingSelection || indexes.isEmpty())
        return;
    // A selected row that only moved is no new choice.
    const QString route = indexes.first().data(RowListModel::RouteRole).toString();
    if (route.isEmpty() || m_route == route)
        return;
    m_route = route;
    Q_EMIT routeChosen(route);
}

// The chosen row leaving the list (its callout assigned elsewhere, say) moves the view's
// current row to a neighbour; that is no choice of the user's, so the selection stays by route.
void RowListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const QScopedValueRollback showing(m_showingSelection, true);
    const QModelIndex chosen = m_route ? shownIndex(m_rows->indexOfRoute(*m_route)) : QModelIndex();
    QListView::rowsAboutToBeRemoved(parent, start, end);
    if (chosen.isValid() && chosen.row() >= start && chosen.row() <= end)
        selectionModel()->clearSelection(); // nothing here is the chosen route any more
}

// The store's selection knows no "nothing picked here": a row is picked or the selection stays,
// also under a Ctrl-click on the selected row.
QItemSelectionModel::SelectionFlags RowListView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    return command.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate : command;
}

void RowListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    followBusyRows();
    // Heights follow the shape alone, and a new shape of the same height moves no row: only then
    // is the whole list laid out again (QListView's own would do so on every change).
    const bool moves = roles.isEmpty()
        || (roles.contains(RowListModel::ShapeRole) && !heightsKept(topLeft.row(), bottomRight.row()));
    if (!moves) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (roles.isEmpty())
        m_layoutWhole = true;
    else
        m_heightsFrom = std::min(m_heightsFrom.value_or(topLeft.row()), topLeft.row());
    QListView::dataChanged(topLeft, bottomRight, roles);
    layOutLater();
}

void RowListView::doItemsLayout()
{
    const bool whole = std::exchange(m_layoutWhole, false);
    const std::optional<int> from = std::exchange(m_heightsFrom, std::nullopt);
    if (whole || !from || *from >= model()->rowCount() || viewport()->testAttribute(Qt::WA_UpdatesDisabled))
        QListView::doItemsLayout();
    else
        layoutBelow(*from);
    if (m_fitsRows) {
        const int height = contentsSize().height() + 2 * frameWidth() + viewportMargins().top();
        if (height != this->height())
            setFixedHeight(height);
    }
}

// QListView draws the whole list again after any layout: the drawing is held back while it lays
// out, and only what moved is drawn. Anything else that moved the rows (the scroll position, the
// width when the scroll bar comes or goes) draws it all.
void RowListView::layoutBelow(int first)
{
    const QModelIndex index = model()->index(first, 0);
    const int top = visualRect(index).top();
    const int scrolled = verticalScrollBar()->value();
    const QSize size = viewport()->size();
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    QListView::doItemsLayout();
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (visualRect(index).top() != top || verticalScrollBar()->value() != scrolled || viewport()->size() != size)
        viewport()->update();
    else if (top < size.height())
        viewport()->update(QRect(0, top, size.width(), size.height() - top));
}

// A row's own rect takes its height from the delegate as asked; what the layout gave it is the
// distance to the next row's top. The last row has none: it is laid out again.
bool RowListView::heightsKept(int first, int last) const
{
    constexpr int measuredAtMost = 16;
    if (last - first >= measuredAtMost || last + 1 >= model()->rowCount() || uniformItemSizes())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0);
        const QRect laid = visualRect(index);
        const QRect next = visualRect(model()->index(row + 1, 0));
        if (!laid.isValid() || !next.isValid()
            || next.top() - laid.top() - spacing() != m_delegate->sizeHint(option, index).height())
            return false;
    }
    return true;
}

// After rows came, went or moved: heights may differ now, and the held route's row may be back.
void RowListView::relayout()
{
    m_layoutWhole = true;
    layOutLater();
    followBusyRows();
}

void RowListView::followBusyRows()
{
    const bool busy = std::any_of(m_rows->rows().begin(), m_rows->rows().end(),
                                  [](const ListRow& row) { return row.mark && row.mark->isBusy(); });
    if (busy && !m_busyTick->isActive())
        m_busyTick->start();
    if (!busy)
        m_busyTick->stop();
}

void RowListView::layOutLater()
{
    const bool uniform = m_rows->uniformShapes();
    if (uniform != uniformItemSizes()) {
        m_layoutWhole = true; // every row takes the first one's height, or its own again
        setUniformItemSizes(uniform);
    }
    scheduleDelayedItemsLayout();
    applySelection();
}

} // namespace tavrin
