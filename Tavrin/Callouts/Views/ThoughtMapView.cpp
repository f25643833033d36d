/*
 * Puts the callouts' places as pins on a canvas, beside a side column that lists either all places
 * or the callouts of the picked one. A change in the callout store runs refresh(), which works out
 * the pins, chooses between the empty page and the map and ends in refreshSide(). A click on a
 * pin, on a place's line or on the back link goes through pick(), which sets m_picked and fills
 * the side column again. m_shown keeps the lines last given to the list, so that chosen() can turn
 * a key back into a place or a route.
 */
#include "Tavrin/Callouts/Views/ThoughtMapView.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/Views/ThoughtMapCanvas.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

constexpr int sideWidth = 320;
// What a place row shows around its pin, north to south and east to west.
constexpr double placeMetres = 1500;

} // namespace

// m_canvas is created with m_map as its parent, so m_map has to stay declared before it in the
// class.
ThoughtMapView::ThoughtMapView(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_stack(new QStackedLayout(this)),
      // No phone sends places to this version yet: the page says what fills it and asks for no
      // setting on a device.
      m_empty(new EmptyTabState(QStringLiteral("map"), QStringLiteral("No Thoughts on the Map Yet"),
                                QStringLiteral("Callouts with a place show up here."))),
      m_map(new QWidget),
      m_canvas(new ThoughtMapCanvas(m_map)),
      m_summary(new KitLabel),
      m_back(new LinkButton(QStringLiteral("‹ All Places"), 12)),
      m_heading(new KitLabel),
      m_lines(new ChoiceList)
{
    setObjectName(QStringLiteral("thoughtMap"));
    auto* row = new QHBoxLayout(m_map);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_canvas, 1);
    auto* divider = new QFrame(m_map);
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);
    row->addWidget(sideColumn());
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_map);
    // A click on a pin leaves the map where it is, as the pin is already in sight; only a choice
    // from the side column moves it.
    connect(m_canvas, &ThoughtMapCanvas::pinClicked, this, [this](const QString& id) { pick(id, false); });
    connect(m_back, &QPushButton::clicked, this, [this] { pick(std::nullopt, false); });
    connect(m_lines, &ChoiceList::chosen, this, &ThoughtMapView::chosen);
    connect(&store.slice<CalloutStore>(), &CalloutStore::calloutsChanged, this, &ThoughtMapView::refresh);
    // The signal above reports later changes only, so the page fills itself once here.
    refresh();
}

void ThoughtMapView::refresh()
{
    m_pins = thoughtMap::pins(m_store.slice<CalloutStore>().finds());
    m_stack->setCurrentWidget(m_pins.empty() ? m_empty : m_map);
    m_canvas->setPins(m_pins);
    refreshSide();
}

// An id that no pin carries moves nothing and leaves the side column on the list of places.
void ThoughtMapView::pick(const std::optional<QString>& id, bool moveMap)
{
    m_picked = id;
    if (moveMap && id)
        for (const thoughtMap::Pin& pin : m_pins)
            if (pin.id() == *id)
                m_canvas->showRegion(pin.latitude, pin.longitude, placeMetres);
    refreshSide();
}

// The labels, the back link and the list were made without a parent. They get one when their
// layout becomes part of the side widget, which then owns them.
QWidget* ThoughtMapView::sideColumn()
{
    auto* side = new QWidget(m_map);
    side->setFixedWidth(sideWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(0);
    auto* head = new QVBoxLayout;
    head->setContentsMargins(14, 0, 14, 0);
    head->setSpacing(0);
    m_summary->points(12).tone(KitLabel::Tone::secondary);
    m_back->setObjectName(QStringLiteral("allPlaces"));
    liveReachArea::back(m_back);
    m_heading->points(15, QFont::DemiBold).wrapping();
    m_heading->setContentsMargins(0, 8, 0, 0);
    head->addWidget(m_summary);
    head->addWidget(m_back, 0, Qt::AlignLeft);
    head->addWidget(m_heading);
    column->addLayout(head);
    column->addSpacing(6);
    m_lines->setObjectName(QStringLiteral("mapSideLines"));
    // Unlike a picker's, its choice only opens a place of the map or a callout's page.
    m_lines->markRowsShowOnly();
    column->addWidget(m_lines, 1);
    return side;
}

void ThoughtMapView::refreshSide()
{
    // The pick is looked up by id each time, since refresh() replaces the pins. Without a match
    // m_picked is still kept, so a place that comes back with a later refresh shows its callouts
    // again.
    const auto picked = std::find_if(m_pins.begin(), m_pins.end(),
                                     [this](const thoughtMap::Pin& pin) { return m_picked && pin.id() == *m_picked; });
    const bool detail = picked != m_pins.end();
    // A picked place that is gone shows the overview and no marker stands out.
    m_canvas->setPicked(detail ? m_picked : std::nullopt);
    m_summary->setText(thoughtMap::summary(m_pins));
    m_summary->setHidden(detail);
    m_back->setVisible(detail);
    m_heading->setVisible(detail);
    // picked may be the end iterator, so it is read only where detail is true.
    if (detail) {
        const QString name = thoughtMap::placeName(*picked);
        m_heading->setText(name.isEmpty() ? QStringLiteral("This place") : name);
    }
    // This replaces the lines that chosen() searches, and pointers into the former ones are no
    // longer valid after it.
    m_shown = detail ? thoughtMap::calloutLines(*picked) : thoughtMap::placeLines(m_pins);
    std::vector<ListRow> rows;
    for (const thoughtMap::SideLine& line : m_shown) {
        ListRow row = ChoiceList::choice(line.key, line.title);
        row.subtitle = line.detail;
        row.trailing = line.count;
        // A line that leads to a callout may take two title lines, any other keeps to one.
        row.titleLines = line.calloutRoute ? 2 : 1;
        rows.push_back(std::move(row));
    }
    m_lines->rows().setRows(std::move(rows));
}

// A key that is not among the lines shown is ignored. The place is tested first, so a line with
// both would open the place, and a line with neither does nothing.
void ThoughtMapView::chosen(const QString& key)
{
    const thoughtMap::SideLine* line = lineWithKey(m_shown, key);
    if (!line)
        return;
    // Copies: picking a place lists other lines.
    const std::optional<QString> place = line->place;
    const std::optional<QString> route = line->calloutRoute;
    if (place)
        pick(place, true);
    else if (route)
        MainWindow::show(MainList::Eingang, *route);
}

} // namespace tavrin
