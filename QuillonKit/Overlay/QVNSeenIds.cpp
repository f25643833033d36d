/*
 * Loads a stored list of ids at construction and keeps it in memory, so lookups never touch the
 * defaults and only add() writes back.
 */
#include "QuillonKit/Overlay/QVNSeenIds.h"

#include <QJsonArray>

namespace tavrin::quillon {

namespace {

QStringList storedTexts(const QJsonValue& value)
{
    QStringList texts;
    if (!value.isArray())
        return texts;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return {};
        texts.append(element.toString());
    }
    return texts;
}

} // namespace

QVNSeenIds::QVNSeenIds(QString key, Defaults defaults)
    : m_key(std::move(key)), m_defaults(std::move(defaults)), m_ids(storedTexts(m_defaults.value(m_key)))
{
}

void QVNSeenIds::add(const QStringList& ids)
{
    bool added = false;
    for (const QString& id : ids) {
        // Because m_ids grows inside the loop, an id repeated within the same call is skipped too.
        if (m_ids.contains(id))
            continue;
        m_ids.append(id);
        added = true;
    }
    if (!added)
        return;
    // With 49 ids held and 3 new ones, the list reaches 52 and the oldest 2 go.
    if (m_ids.size() > capacity)
        m_ids.remove(0, m_ids.size() - capacity);
    m_defaults.setValue(m_key, QJsonArray::fromStringList(m_ids));
}

} // namespace tavrin::quillon
