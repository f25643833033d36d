#pragma once

// What a thrown error of the service client tells of the HTTP answer behind it: the kit's
// error for an answer outside 200–299 derives from this, so that the local state (gate errors,
// the outbox's verdict on a failed send) can read the status and body of any thrown error
// without depending on the client.

#include <QString>

#include <exception>
#include <optional>

namespace tavrin::quillon {

class HttpStatusCarrier {
public:
    virtual ~HttpStatusCarrier() = default;

    virtual qint64 httpStatusCode() const = 0;
    // The whole answer body as UTF-8 text (empty when it was no UTF-8).
    virtual QString httpBodyText() const = 0;
};

struct HttpAnswer {
    qint64 statusCode = 0;
    QString bodyText;
};

// The answer a thrown error carries; absent for every error that carries none (transport,
// decoding, cancellation, deferrals).
std::optional<HttpAnswer> httpAnswerOf(const std::exception_ptr& error);

} // namespace tavrin::quillon
