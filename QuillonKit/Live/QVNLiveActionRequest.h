#pragma once

// What an "action" frame of the live link asks for, read from the whole frame as received:
// a tap by text or by point, typing into a field, a scroll or going back. A frame that asks for
// none of them, or lacks what its kind needs, reads as the refusal the service gets back.

#include "QuillonKit/Live/QVNLiveActionError.h"

#include <QJsonObject>
#include <QPointF>
#include <QString>

#include <optional>
#include <variant>

namespace tavrin::quillon {

struct QVNLiveActionRequest {
    struct TapText {
        QString text; // trimmed, not empty
        bool operator==(const TapText&) const = default;
    };
    struct TapPoint {
        QPointF point; // content coordinates
        bool operator==(const TapPoint&) const = default;
    };
    struct Type {
        QString text; // exactly as sent
        std::optional<QString> fieldLabel;
        bool submit = false;
        bool operator==(const Type&) const = default;
    };
    struct Scroll {
        QString direction; // "up", "down", "left" or "right"
        bool operator==(const Scroll&) const = default;
    };
    struct Back {
        bool operator==(const Back&) const = default;
    };
    using Action = std::variant<TapText, TapPoint, Type, Scroll, Back>;

    // The action, or the refusal for the frame. Never throws.
    static std::variant<Action, QVNLiveActionError> read(const QJsonObject& frame);
};

} // namespace tavrin::quillon
