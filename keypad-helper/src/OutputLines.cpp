/*
 * Builds each message around its "type" member and hands it to the sink as one line in a single
 * call. JSON escapes line breaks inside strings, so the closing "\n" is the only one in a line.
 */
#include "keypad-helper/src/OutputLines.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::keypad {

namespace {

// QJsonObject keeps its members sorted by key.
QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject typed(const char* type)
{
    return {{QStringLiteral("type"), QString::fromLatin1(type)}};
}

} // namespace

void OutputLines::connected()
{
    m_sink(line(typed("connected")));
}

void OutputLines::input(const InputEvent& event)
{
    // Pressing screen key 2 gives {"gesture":"press","index":2,"kind":"lcd","type":"input"},
    // whatever the order of insertion.
    QJsonObject object = typed("input");
    object.insert(QStringLiteral("kind"), event.kind);
    object.insert(QStringLiteral("index"), event.index);
    object.insert(QStringLiteral("gesture"), event.gesture);
    m_sink(line(object));
}

void OutputLines::rendered()
{
    m_sink(line(typed("rendered")));
}

void OutputLines::error(const QString& message)
{
    QJsonObject object = typed("error");
    object.insert(QStringLiteral("message"), message);
    m_sink(line(object));
}

} // namespace tavrin::keypad
