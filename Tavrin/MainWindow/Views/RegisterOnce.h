#pragma once

// How the registry's parts take a registration by key: a second one of the same key replaces the
// first and says so in the log, as two features claiming one thing is a mistake.

#include "Tavrin/MainWindow/MainWindowLog.h"

#include <QString>

#include <utility>

namespace tavrin {

template <class Map, class Key, class Value>
void registerOnce(Map& map, const Key& key, Value value, const QString& what)
{
    if (map.contains(key))
        qCWarning(lcMainWindow).noquote() << what << QStringLiteral("registered twice: the later one stands");
    map.insert_or_assign(key, std::move(value));
}

} // namespace tavrin
