/*
 * Builds transcript lines for tests as JSON text: the block helpers make message content, and
 * record wraps it into one finished line, which userSays and assistantSays call for the common
 * cases. Lines can be concatenated into a file or appended later.
 */
#pragma once

// Transcript records of a running session, as Claude Code writes them, for the peek tests.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tavrin::test::peek {

inline QJsonObject textBlock(const QString& text)
{
    return {{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}};
}

// The id is what ties a call to its toolResult; a call without a matching result stays pending.
inline QJsonObject toolUse(const QString& id, const QString& name, const QJsonObject& input = {})
{
    return {{QStringLiteral("type"), QStringLiteral("tool_use")},
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("input"), input}};
}

inline QJsonObject toolResult(const QString& id)
{
    return {{QStringLiteral("type"), QStringLiteral("tool_result")},
            {QStringLiteral("tool_use_id"), id},
            {QStringLiteral("content"), QStringLiteral("done")}};
}

// One line with its line feed; `content` is a text or an array of blocks.
inline QByteArray record(const QString& type, const QJsonValue& content,
                         const QString& timestamp = QStringLiteral("2026-03-02T10:00:00.000Z"), bool sidechain = false)
{
    QJsonObject line{
        {QStringLiteral("type"), type},
        {QStringLiteral("timestamp"), timestamp},
        {QStringLiteral("isSidechain"), sidechain},
        {QStringLiteral("message"), QJsonObject{{QStringLiteral("role"), type}, {QStringLiteral("content"), content}}}};
    // Compact output has no line breaks of its own, so each record stays on one line.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

inline QByteArray userSays(const QString& text, const QString& timestamp = QStringLiteral("2026-03-02T10:00:00.000Z"))
{
    return record(QStringLiteral("user"), text, timestamp);
}

// The default time is one second after the one in userSays, so an answer follows its prompt.
inline QByteArray assistantSays(const QString& text,
                                const QString& timestamp = QStringLiteral("2026-03-02T10:00:01.000Z"))
{
    return record(QStringLiteral("assistant"), QJsonArray{textBlock(text)}, timestamp);
}

} // namespace tavrin::test::peek
