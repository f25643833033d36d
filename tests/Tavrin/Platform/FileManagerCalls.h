#pragma once

// What a python-dbusmock stand-in of the desktop's file manager was asked.

#include "tests/Tavrin/Platform/DbusMock.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QStringList>

namespace tavrin::test {

// The URIs of every ShowItems call the stand-in received.
inline QStringList shownItems(const QString& service, const QString& path)
{
    const QDBusMessage calls = callDbusMock(service, path, QStringLiteral("GetMethodCalls"),
                                            {QStringLiteral("ShowItems")});
    QStringList uris;
    // An error reply gives an empty list, which a caller cannot tell from no calls.
    if (calls.type() != QDBusMessage::ReplyMessage)
        return uris;
    const QDBusArgument list = calls.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        list.beginStructure();
        // The time is not used, but it has to be read to reach the arguments behind it.
        quint64 time = 0;
        QVariantList arguments;
        list >> time >> arguments;
        list.endStructure();
        QVariant items = arguments.value(0);
        if (items.canConvert<QDBusVariant>())
            items = items.value<QDBusVariant>().variant();
        // The strings may still be marshalled or already be a list, so both forms are handled.
        QStringList values;
        if (items.canConvert<QDBusArgument>())
            items.value<QDBusArgument>() >> values;
        else
            values = items.toStringList();
        uris << values;
    }
    list.endArray();
    return uris;
}

} // namespace tavrin::test
