/*
 * Finds out whether a failed request was a refusal at the access gate, and words that refusal for
 * the tester. The readers build on each other: from() takes the HTTP answer out of an exception,
 * fromAnswer() tests the status, fromBody() reads the JSON, and fromRawValue() matches the reason.
 * A step that finds nothing returns an empty optional, so callers can treat the error as an
 * ordinary one.
 */
#include "QuillonKit/Access/QVNGateError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace tavrin::quillon::gateErrors {

std::optional<QVNGateError> fromRawValue(const QString& text)
{
    return enumFromString<QVNGateError>(text);
}

QString rawValue(QVNGateError gate)
{
    return enumToString(gate);
}

std::optional<QVNGateError> fromBody(const QString& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue reason = document.object().value(QStringLiteral("error"));
    // A missing member reads as undefined and fails this test too. The body
    // {"error":"phone_required"} passes and gives phoneRequired, while an unknown reason is
    // refused by the match below.
    if (!reason.isString())
        return std::nullopt;
    return fromRawValue(reason.toString());
}

std::optional<QVNGateError> fromAnswer(const HttpAnswer& answer)
{
    if (answer.statusCode != 403)
        return std::nullopt;
    return fromBody(answer.bodyText);
}

std::optional<QVNGateError> from(const std::exception_ptr& error)
{
    const std::optional<HttpAnswer> answer = httpAnswerOf(error);
    if (!answer)
        return std::nullopt;
    return fromAnswer(*answer);
}

QString message(QVNGateError gate, bool german)
{
    switch (gate) {
    case QVNGateError::phoneRequired:
        return german ? QStringLiteral("Bitte bestätige dich zuerst einmal in der QVN-App — dann kannst du melden.")
                      : QStringLiteral("Please confirm yourself once in the QVN app first — then you can report.");
    // Leaves the switch for the shared return, so each path returns a text. A new enumerator
    // without its own case would get the approval text.
    case QVNGateError::approvalRequired:
        break;
    }
    return german
        ? QStringLiteral("Dein Konto wartet noch auf Freigabe. Melden geht, sobald du freigeschaltet bist.")
        : QStringLiteral("Your account is still waiting for approval. You can report as soon as you're approved.");
}

} // namespace tavrin::quillon::gateErrors

namespace tavrin::quillon {

// The language is fixed to English because what() is set once here; call message() with gate() for
// a text in the tester's language.
QVNGateRefusal::QVNGateRefusal(QVNGateError gate)
    : std::runtime_error(gateErrors::message(gate, false).toStdString()), m_gate(gate)
{
}

} // namespace tavrin::quillon
