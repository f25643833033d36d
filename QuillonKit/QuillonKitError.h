#pragma once

// The error of every service call the kit makes itself: an answer outside 200-299 (with its
// status and body text), an address that is no usable URL, an answer that is not HTTP, or a
// call that needs a testing session where there is none. Transport failures keep their own type.

#include "QuillonKit/Wire/HttpStatusCarrier.h"

#include <QString>

#include <stdexcept>

namespace tavrin::quillon {

class QuillonKitError final : public std::runtime_error, public HttpStatusCarrier {
public:
    enum class Kind { httpStatus, invalidURL, invalidHTTPResponse, missingActiveSession };

    static QuillonKitError httpStatus(qint64 code, const QString& body);
    static QuillonKitError invalidURL();
    static QuillonKitError invalidHTTPResponse();
    static QuillonKitError missingActiveSession();

    Kind kind() const { return m_kind; }
    qint64 statusCode() const { return m_code; } // 0 unless httpStatus
    const QString& body() const { return m_body; }
    // A definite refusal by the service of this very request: 400-499.
    bool isClientError() const { return m_kind == Kind::httpStatus && m_code >= 400 && m_code <= 499; }
    // A 408 or 429: the service is busy, not saying no.
    bool isBusy() const { return m_kind == Kind::httpStatus && (m_code == 408 || m_code == 429); }
    // A 401, or the service's own word that the token is revoked ("token_revoked" as its "error"
    // or "code"): the only answers that end a sign-in for good.
    bool revokesSignIn() const;

    qint64 httpStatusCode() const override { return m_code; }
    QString httpBodyText() const override { return m_body; }

    bool operator==(const QuillonKitError& other) const
    {
        return m_kind == other.m_kind && m_code == other.m_code && m_body == other.m_body;
    }

private:
    QuillonKitError(Kind kind, qint64 code, QString body);

    Kind m_kind;
    qint64 m_code = 0;
    QString m_body;
};

// The body text of an answer: its bytes as UTF-8, the empty text when they are not valid UTF-8.
QString answerText(const QByteArray& body);

} // namespace tavrin::quillon
