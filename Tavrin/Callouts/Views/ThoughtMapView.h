#pragma once

// The thought map tool page: every callout with a place as a pin on the world outline, and a
// side column of the places or of the callouts at the picked place, its lines a model on the
// kit's list that follows the pins in place. It only reads the store; a callout line opens the
// callout beside the Inbox. The pins follow the cached callouts.

#include "Tavrin/Callouts/ThoughtMap.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QStackedLayout;

namespace tavrin {

class ChoiceList;
class KitLabel;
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
    // The side column's lines: the places, or the picked place's callouts.
    ChoiceList& sideList() const { return *m_lines; }
    // Picks the pin; from the side column the map also moves to it.
    void pick(const std::optional<QString>& id, bool moveMap);
    void refresh();

private:
    QWidget* sideColumn();
    void refreshSide();
    void chosen(const QString& key);

    WibbeltStore& m_store;
    std::vector<thoughtMap::Pin> m_pins;
    std::optional<QString> m_picked;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    QWidget* m_map;
    ThoughtMapCanvas* m_canvas;
    KitLabel* m_summary;
    QPushButton* m_back;
    KitLabel* m_heading;
    ChoiceList* m_lines;
    std::vector<thoughtMap::SideLine> m_shown;
};

} // namespace tavrin
