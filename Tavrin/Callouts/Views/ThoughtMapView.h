#pragma once

// The thought map tool page: every callout with a place as a pin on the world outline, and a
// side column of the places or of the callouts at the picked place. It only reads the store;
// a callout line opens the callout beside the Inbox. The pins follow the cached callouts.

#include "Tavrin/Callouts/ThoughtMap.h"

#include <QWidget>

#include <optional>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tavrin {

class ThoughtMapCanvas;
class WibbeltStore;

class ThoughtMapView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThoughtMapView)

public:
    explicit ThoughtMapView(WibbeltStore& store, QWidget* parent = nullptr);

    const std::vector<thoughtMap::Pin>& pins() const { return m_pins; }
    const std::optional<QString>& picked() const { return m_picked; }
    ThoughtMapCanvas& canvas() const { return *m_canvas; }
    // Picks the pin; from the side column the map also moves to it.
    void pick(const std::optional<QString>& id, bool moveMap);
    void refresh();

private:
    void rebuildSide();
    void overview(QVBoxLayout* column);
    void detail(QVBoxLayout* column, const thoughtMap::Pin& pin);

    WibbeltStore& m_store;
    std::vector<thoughtMap::Pin> m_pins;
    std::optional<QString> m_picked;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    QWidget* m_map;
    ThoughtMapCanvas* m_canvas;
    QScrollArea* m_side;
};

} // namespace tavrin
