#pragma once

// Screen items and snapshot texts as short lines a test compares: "tag:text@x,y", or the texts.

#include "QuillonKit/Live/QVNScreenItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace tavrin::quillon::kittest {

inline QStringList saidTexts(const QJsonArray& texts)
{
    QStringList lines;
    for (const QJsonValue& value : texts) {
        const QJsonObject text = value.toObject();
        lines.append(QStringLiteral("%1:%2@%3,%4")
                         .arg(text.value(u"tag").toString(), text.value(u"text").toString())
                         .arg(text.value(u"x").toInteger())
                         .arg(text.value(u"y").toInteger()));
    }
    return lines;
}

inline QStringList textsOf(const QList<QVNScreenItem>& items)
{
    QStringList all;
    for (const QVNScreenItem& item : items)
        all.append(item.text);
    return all;
}

} // namespace tavrin::quillon::kittest
