#pragma once

// The answer of a call whose body is not read: any 2xx answer is a success, an empty one too.

#include <QByteArray>

namespace tavrin::quillon {

struct EmptyResponse {
    static EmptyResponse fromAnswer(const QByteArray&) { return {}; }
};

} // namespace tavrin::quillon
