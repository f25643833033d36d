#pragma once

// One advice as its card shows it: weight, what it changes, why, the risk and the way back, and
// the button that runs the change after a question.

#include <QString>

#include <optional>

namespace tavrin {

struct CloudflareCard {
    enum class Weight { info, recommended, important };

    QString id; // the advice's
    Weight weight = Weight::info;
    QString weightLabel;
    QString title;
    QString what;
    QString why;
    QString risk;
    QString undo;
    std::optional<QString> button; // its caption
    bool enabled = false;
    bool running = false;
    std::optional<QString> result;
    std::optional<QString> hint;

    bool operator==(const CloudflareCard&) const = default;
};

} // namespace tavrin
