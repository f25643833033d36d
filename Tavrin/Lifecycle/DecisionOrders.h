#pragma once

// What the lifecycle asks of the steering, which it may not name: the user's decision on one
// project, written as the steering writes one, so that its Undo brings back what stood before.
// The application hands it over; until then, or while no steering takes it, it answers none and
// the lifecycle writes the record itself.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrin {

struct DecisionOrders {
    using Decide =
        std::function<std::optional<QCoro::Task<>>(QUuid id, PortfolioDecision::Verdict verdict, QString reason)>;
    Decide decide = [](QUuid, PortfolioDecision::Verdict, QString) -> std::optional<QCoro::Task<>> {
        return std::nullopt;
    };
};

} // namespace tavrin
