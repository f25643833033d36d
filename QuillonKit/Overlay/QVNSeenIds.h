#pragma once

// A remembered list of ids already shown (bug news in a briefing or as a banner): oldest first,
// no repeats, the newest 50 kept, written to the defaults only when it changed.

#include "common/Defaults.h"

#include <QStringList>

namespace tavrin::quillon {

class QVNSeenIds final {
public:
    static constexpr qsizetype capacity = 50;

    // Loads the list under `key`; anything but an array of texts there reads as empty.
    QVNSeenIds(QString key, Defaults defaults);

    const QStringList& ids() const { return m_ids; }
    bool contains(const QString& id) const { return m_ids.contains(id); }
    void add(const QStringList& ids);

private:
    QString m_key;
    Defaults m_defaults;
    QStringList m_ids;
};

} // namespace tavrin::quillon
