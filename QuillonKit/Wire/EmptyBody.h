#pragma once

// The body of a call that carries no content: an empty JSON object.

#include <QJsonObject>

namespace tavrin::quillon {

struct EmptyBody {
    QJsonObject toJson() const { return {}; }
};

} // namespace tavrin::quillon
