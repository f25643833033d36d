#pragma once

// One remote order on the report: the device's symbol, the words said, where the order stands
// and when it came; an executed steering order offers Undo. Drawn from a copy of the card and
// drawn anew when the card changes.

#include "Tavrin/Phone/RemoteOrderCard.h"

#include <QUuid>
#include <QWidget>

#include <functional>

namespace tavrin {

class RemoteOrderRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteOrderRow)

public:
    // `undo` is asked with the card's id when Undo is pressed; it returns at once.
    RemoteOrderRow(const RemoteOrderCard& card, std::function<void(const QUuid&)> undo, QWidget* parent = nullptr);
};

} // namespace tavrin
