#pragma once

// Why an order does not run at the yes: the state its card goes to and the text it shows.

#include "Tavrin/Phone/RemoteOrderCard.h"

#include <QString>

namespace tavrin {

struct OrderRefusal {
    RemoteOrderCard::State state = RemoteOrderCard::State::rejected;
    QString text;

    bool operator==(const OrderRefusal&) const = default;
};

} // namespace tavrin
