#pragma once

// One line of the volume page's "Where space can be freed": a tier's name, what it holds, its
// size and, where it holds something that may go, the link to its page.

#include "Tavrin/DevSpace/DevSpace.h"

#include <QWidget>

#include <optional>

namespace tavrin {

class KitLabel;
class LinkButton;
class WibbeltStore;

class TierLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TierLine)

public:
    TierLine(WibbeltStore& store, DevSpace::Tier tier, QWidget* parent = nullptr);

    DevSpace::Tier tier() const { return m_tier; }
    // Absent bytes: nothing that feeds the line is measured yet (said so, no link).
    void show(const QString& description, std::optional<qint64> bytes);
    LinkButton& view() const { return *m_view; }

private:
    WibbeltStore& m_store;
    DevSpace::Tier m_tier;
    KitLabel* m_description;
    KitLabel* m_size;
    LinkButton* m_view;
    std::optional<QString> m_route;
};

} // namespace tavrin
