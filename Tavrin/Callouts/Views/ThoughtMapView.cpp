#include "Tavrin/Callouts/Views/ThoughtMapView.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/Views/MapSideRow.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/Callouts/Views/ThoughtMapCanvas.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QStackedLayout>

namespace tavrin {

namespace {

constexpr int sideWidth = 320;
// What a place row shows around its pin, north to south and east to west.
constexpr double placeMetres = 1500;

} // namespace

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
      m_side(new QScrollArea(m_map))
{
    setObjectName(QStringLiteral("thoughtMap"));
    auto* row = new QHBoxLayout(m_map);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_canvas, 1);
    auto* divider = new QFrame(m_map);
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);
    m_side->setFixedWidth(sideWidth);
    m_side->setWidgetResizable(true);
    m_side->setFrameShape(QFrame::NoFrame);
    m_side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(m_side);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_map);
    connect(m_canvas, &ThoughtMapCanvas::pinClicked, this, [this](const QString& id) { pick(id, false); });
    connect(&store.slice<CalloutStore>(), &CalloutStore::calloutsChanged, this, &ThoughtMapView::refresh);
    refresh();
}

void ThoughtMapView::refresh()
{
    m_pins = thoughtMap::pins(m_store.slice<CalloutStore>().finds());
    m_stack->setCurrentWidget(m_pins.empty() ? m_empty : m_map);
    m_canvas->setPins(m_pins);
    rebuildSide();
}

void ThoughtMapView::pick(const std::optional<QString>& id, bool moveMap)
{
    m_picked = id;
    if (moveMap && id)
        for (const thoughtMap::Pin& pin : m_pins)
            if (pin.id() == *id)
                m_canvas->showRegion(pin.latitude, pin.longitude, placeMetres);
    rebuildSide();
}

void ThoughtMapView::rebuildSide()
{
    const thoughtMap::Pin* picked = nullptr;
    for (const thoughtMap::Pin& pin : m_pins)
        if (m_picked && pin.id() == *m_picked)
            picked = &pin;
    // A picked place that is gone shows the overview and no marker stands out.
    m_canvas->setPicked(picked ? m_picked : std::nullopt);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(0);
    if (picked)
        detail(layout, *picked);
    else
        overview(layout);
    layout->addStretch(1);
    // The old column goes later: the press of one of its rows may be what brought this.
    WidgetSwap::replaceContent(*m_side, column);
    column->show();
}

void ThoughtMapView::overview(QVBoxLayout* column)
{
    auto* summary = new KitLabel(thoughtMap::summary(m_pins));
    summary->points(12).tone(KitLabel::Tone::secondary);
    column->addWidget(summary);
    column->addSpacing(8);
    for (const thoughtMap::Pin& pin : m_pins) {
        const Find& newest = pin.finds.front();
        auto* row = new MapSideRow(thoughtMap::placeLabel(pin), newest.title.value_or(newest.rawValue), 12, 1,
                                   QString::number(pin.finds.size()));
        row->setObjectName(QStringLiteral("placeRow"));
        connect(row, &QAbstractButton::clicked, this, [this, id = pin.id()] { pick(id, true); });
        column->addWidget(row);
    }
}

void ThoughtMapView::detail(QVBoxLayout* column, const thoughtMap::Pin& pin)
{
    auto* back = new LinkButton(QStringLiteral("‹ All Places"), 12);
    back->setObjectName(QStringLiteral("allPlaces"));
    connect(back, &QPushButton::clicked, this, [this] { pick(std::nullopt, false); });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addSpacing(8);
    const QString name = thoughtMap::placeName(pin);
    auto* heading = new KitLabel(name.isEmpty() ? QStringLiteral("This place") : name);
    heading->points(15, QFont::DemiBold).wrapping();
    column->addWidget(heading);
    column->addSpacing(6);
    for (const Find& find : pin.finds) {
        const QString when = CalloutText::captureTime(find.capturedAt);
        auto* row = new MapSideRow(find.title.value_or(find.rawValue), when, 11, 2);
        row->setObjectName(QStringLiteral("calloutRow"));
        connect(row, &QAbstractButton::clicked, this,
                [id = find.id] { MainWindow::show(MainList::Eingang, paraListRows::calloutRoute(id)); });
        column->addWidget(row);
    }
}

} // namespace tavrin
