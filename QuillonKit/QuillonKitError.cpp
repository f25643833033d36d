/*
 * Builds the kit's service errors and decides which of them end a sign-in. The named factories are
 * the way in, since the constructor is private; it hands describe's short text to runtime_error,
 * so what() shows the kind and, for a status error, the code, but not the answer's body.
 */
#include "QuillonKit/QuillonKitError.h"

#include "common/Utf8.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::quillon {

namespace {

std::string describe(QuillonKitError::Kind kind, qint64 code)
{
    switch (kind) {
    case QuillonKitError::Kind::httpStatus:
        return "httpStatus(" + std::to_string(code) + ")";
    case QuillonKitError::Kind::invalidURL:
        return "invalidURL";
    case QuillonKitError::Kind::invalidHTTPResponse:
        return "invalidHTTPResponse";
    case QuillonKitError::Kind::missingActiveSession:
        return "missingActiveSession";
    }
    return {};
}

} // namespace

QuillonKitError::QuillonKitError(Kind kind, qint64 code, QString body)
    : std::runtime_error(describe(kind, code)), m_kind(kind), m_code(code), m_body(std::move(body))
{
}

QuillonKitError QuillonKitError::httpStatus(qint64 code, const QString& body)
{
    return QuillonKitError(Kind::httpStatus, code, body);
}

bool QuillonKitError::revokesSignIn() const
{
    if (m_kind != Kind::httpStatus)
        return false;
    if (m_code == 401)
        return true;
    // A body that is no JSON object gives an empty object here, so both lookups yield an empty
    // text and the result is false.
    const QJsonObject answer = QJsonDocument::fromJson(m_body.toUtf8()).object();
    for (const char* key : {"error", "code"}) {
        // Surrounding blanks and letter case do not matter: a 403 with " Token_Revoked " as its
        // "code" gives true.
        if (answer.value(QLatin1String(key)).toString().trimmed().compare(u"token_revoked", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QuillonKitError QuillonKitError::invalidURL()
{
    return QuillonKitError(Kind::invalidURL, 0, {});
}

QuillonKitError QuillonKitError::invalidHTTPResponse()
{
    return QuillonKitError(Kind::invalidHTTPResponse, 0, {});
}

QuillonKitError QuillonKitError::missingActiveSession()
{
    return QuillonKitError(Kind::missingActiveSession, 0, {});
}

QString answerText(const QByteArray& body)
{
    return utf8::decode(body).value_or(QString());
}

} // namespace tavrin::quillon
