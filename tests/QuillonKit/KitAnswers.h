/*
 * Builds the JSON bodies that scripted steps send back, with jsonBytes turning an object into
 * compact text and the other builders fixing the fields the tests don't vary.
 */
#pragma once

// Answers of the tester service as the kit's tests script them.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tavrin::quillon::kittest {

inline QByteArray jsonBytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The default code is the one the tests also store as the saved sign-in; pass another to tell the
// two apart.
inline QByteArray signInAnswer(const QString& token, const QString& code = QStringLiteral("KESTREL-BIRCHAM"))
{
    return jsonBytes({{QStringLiteral("accessToken"), token},
                      {QStringLiteral("refreshToken"), QStringLiteral("r")},
                      {QStringLiteral("userType"), QStringLiteral("tester")},
                      {QStringLiteral("tester"),
                       QJsonObject{{QStringLiteral("id"), QStringLiteral("tester-7")},
                                   {QStringLiteral("code"), code},
                                   {QStringLiteral("projectId"), QStringLiteral("proj-1")}}}});
}

// The project is spelled project_id here but projectId in the sign-in answer.
inline QByteArray sessionAnswer(const QString& id)
{
    return jsonBytes(
        {{QStringLiteral("session"),
          QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("project_id"), QStringLiteral("proj-1")}}}});
}

// Holds the body alone; the step that carries it sets the status, 403 in these tests.
inline QByteArray gateAnswer(const QString& reason)
{
    return jsonBytes({{QStringLiteral("error"), reason}});
}

inline QByteArray profileAnswer(bool phoneVerified, bool approved, const QString& handle = QStringLiteral("kestrel"))
{
    return jsonBytes({{QStringLiteral("phoneVerified"), phoneVerified},
                      {QStringLiteral("approved"), approved},
                      {QStringLiteral("handle"), handle}});
}

} // namespace tavrin::quillon::kittest
