#pragma once

// Which area of the This Computer list is open; none when all are closed. It outlives the list,
// so that leaving the page and coming back finds the same area open while the program runs.

#include "Tavrin/Hygiene/MacArea.h"

#include <QObject>

#include <optional>

namespace tavrin {

class WibbeltStore;

class MacAreaStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAreaStore)

public:
    explicit MacAreaStore(WibbeltStore& store);

    const std::optional<MacArea>& openArea() const { return m_open; }
    void setOpenArea(std::optional<MacArea> area);

Q_SIGNALS:
    void openAreaChanged();

private:
    std::optional<MacArea> m_open;
};

} // namespace tavrin
