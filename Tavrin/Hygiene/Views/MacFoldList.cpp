/*
 * Stacks one header and one indented body per area and keeps at most one body open. The open area
 * is not decided here but read from MacAreaStore: a click on a header and a change of selection
 * both write to it, and its signal leads to refresh, which rewrites all headers and folds the
 * bodies whose state differs. Opening an area may also set the selection, which comes back through
 * followSelection and names the open area again.
 */
#include "Tavrin/Hygiene/Views/MacFoldList.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/MacAreaStore.h"
#include "Tavrin/MainWindow/ListHelpers.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrin {

namespace {

constexpr int rowsIndent = 14;
constexpr int rowsGap = 8;

// The prefix keeps a header's key apart from the routes of the rows beneath it, such as
// "mac:memory".
QString headerKey(MacArea area)
{
    return QStringLiteral("area:") + macArea::raw(area);
}

QColor markColour(MacAreaStatus::Tint tint)
{
    switch (tint) {
    case MacAreaStatus::Tint::green:
        return Color::systemGreen();
    case MacAreaStatus::Tint::orange:
        return Color::systemOrange();
    case MacAreaStatus::Tint::red:
        return Color::systemRed();
    case MacAreaStatus::Tint::grey:
        break;
    }
    // Grey ends here, as would a value outside the enumeration.
    return Color::systemGray();
}

// Red goes through the alert flag, the other two through a tint. Grey and no tint leave the word
// as the row has it.
void tintWord(ListRow& row, const std::optional<MacAreaStatus::Tint>& tint)
{
    if (tint == MacAreaStatus::Tint::red)
        row.trailingAlert = true;
    else if (tint == MacAreaStatus::Tint::green)
        row.trailingTint = ListRow::TrailingTint::green;
    else if (tint == MacAreaStatus::Tint::orange)
        row.trailingTint = ListRow::TrailingTint::orange;
}

} // namespace

MacFoldList::MacFoldList(WibbeltStore& store, MacAreaStore& areas, std::vector<Fold> folds, QWidget* parent)
    : QScrollArea(parent), m_store(store), m_areas(areas), m_list(store.state().mainList)
{
    setObjectName(QStringLiteral("thisMacList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (Fold& fold : folds) {
        auto* header = new RowListView;
        header->setObjectName(QStringLiteral("macArea_") + macArea::raw(fold.area));
        header->fitRows();
        header->markRowsShowOnly(); // it opens and shuts its fold
        // Copied out because the fold is moved into m_folds below, while the two connections keep
        // using the area.
        const MacArea area = fold.area;
        connect(header, &RowListView::routeChosen, this, [this, area] { toggle(area); });
        connect(header, &RowListView::actionChosen, this, [this, area] { toggle(area); });
        // The rows sit in a body of their own so that folding can limit its height without
        // touching the rows' own size limits.
        auto* body = new QWidget;
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(rowsIndent, 0, 0, rowsGap);
        bodyLayout->setSpacing(0);
        if (fold.rows)
            bodyLayout->addWidget(fold.rows);
        // Hidden to match Shown::open, which starts false; the first refresh then has to act only
        // on the area that is open.
        body->hide();
        layout->addWidget(header);
        layout->addWidget(body);
        m_folds.push_back({std::move(fold), header, body});
    }
    layout->addStretch();
    setWidget(column);
    connect(&areas, &MacAreaStore::openAreaChanged, this, &MacFoldList::refresh);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            followSelection();
    });
    // The area is chosen before the first refresh. That refresh is still needed when the selection
    // belongs to no area or its area was open already.
    followSelection();
    refresh();
}

ListRow MacFoldList::headerRow(MacArea area, const MacAreaStatus& status, bool open)
{
    const QString key = headerKey(area);
    // The key serves as the route too, so that a click on the header arrives as routeChosen and
    // ends in toggle.
    ListRow row = ListRow::item(key, macArea::title(area), status.line,
                                status.tint ? std::optional(RowMark::status(markColour(*status.tint))) : std::nullopt,
                                key);
    row.trailing = status.word;
    tintWord(row, status.tint);
    row.actions = {
        RowAction::trailingSymbol(open ? QStringLiteral("Close") : QStringLiteral("Open"),
                                  open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                  (open ? QStringLiteral("Close ") : QStringLiteral("Open ")) + macArea::title(area))};
    row.tooltip = open ? QStringLiteral("Closes the area") : QStringLiteral("Opens the area");
    return row;
}

void MacFoldList::toggle(MacArea area)
{
    // Closing leaves the selection as it is, so the page beside the list stays.
    if (m_areas.openArea() == area) {
        m_areas.setOpenArea(std::nullopt);
        return;
    }
    // The area is opened first and on its own account, so it also opens when firstKey gives
    // nothing to select.
    m_areas.setOpenArea(area);
    for (const Shown& shown : m_folds)
        if (shown.fold.area == area)
            if (const std::optional<QString> first = shown.fold.firstKey())
                m_store.setMainSelection(*first);
}

void MacFoldList::refresh()
{
    for (Shown& shown : m_folds) {
        // An area that is not present counts as closed even if the store names it as the open one:
        // its header is hidden and its rows fold away, but the store keeps its value.
        const bool present = !shown.fold.shown || shown.fold.shown();
        const bool open = present && m_areas.openArea() == shown.fold.area;
        shown.header->rows().setRows({headerRow(shown.fold.area, shown.fold.status(), open)});
        // A header is never drawn as chosen: it opens and closes, it leads nowhere.
        shown.header->showSelection(std::nullopt);
        shown.header->setVisible(present);
        // Only a real change folds; a refresh that merely brings a new status leaves a running
        // motion alone.
        if (open != shown.open)
            fold(shown, open);
    }
}

void MacFoldList::fold(Shown& shown, bool open)
{
    shown.open = open;
    // Stopped midway, a motion does not emit finished, so the old one cannot show or hide the body
    // after the new one has begun.
    if (shown.motion)
        shown.motion->stop();
    QWidget* body = shown.body;
    // Off screen there is nothing to animate. The height limit is lifted because a motion just
    // stopped may have left the body cut short.
    if (!isVisible()) {
        body->setMaximumHeight(QWIDGETSIZE_MAX);
        body->setVisible(open);
        return;
    }
    // From where the rows stand now, so a fold turned back halfway does not jump.
    const int from = body->isVisible() ? body->height() : 0;
    // The limit is set before the body is shown, so rows that open do not flash at full height.
    // With rows 120 high, opening runs from 0 to 120; turned back at 70, it runs from 70 to 0.
    body->setMaximumHeight(from);
    body->show();
    auto* motion = new QVariantAnimation(this);
    motion->setDuration(foldMillis);
    motion->setEasingCurve(QEasingCurve::InOutQuad);
    motion->setStartValue(from);
    motion->setEndValue(open ? body->sizeHint().height() : 0);
    connect(motion, &QVariantAnimation::valueChanged, body,
            [body](const QVariant& height) { body->setMaximumHeight(height.toInt()); });
    // The end lifts the limit again, so rows added later can make the body grow. With the body as
    // context, neither function runs once the body is gone.
    connect(motion, &QVariantAnimation::finished, body, [body, open] {
        body->setMaximumHeight(QWIDGETSIZE_MAX);
        body->setVisible(open);
    });
    shown.motion = motion;
    // The motion deletes itself when it stops, and the QPointer in Shown then turns null, which
    // the check at the top of fold relies on.
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

// A selection that belongs to no area leaves the open area unchanged.
void MacFoldList::followSelection()
{
    if (const std::optional<MacArea> owner = macArea::owning(m_store.state().mainSelection))
        m_areas.setOpenArea(*owner);
}

// The first row is selected only while the store still shows the list this widget was made for, so
// a showing under another list does not touch that list's selection.
void MacFoldList::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Opened with nothing selected, the list selects the memory row, which opens the load area.
    if (m_store.state().mainList == m_list)
        listHelpers::selectFirst(m_store, QStringLiteral("mac:memory"));
    // Runs at each showing, since the selection may have been made before and then sends no signal
    // now.
    followSelection();
}

} // namespace tavrin
