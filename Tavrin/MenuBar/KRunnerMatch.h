#pragma once

// One answer of a KRunner runner on the bus (signature "(sssida{sv})"): id, text, icon name,
// match type, relevance from 0 to 1 and properties ("subtext").

#include <QDBusArgument>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace tavrin {

struct KRunnerMatch {
    // KRunner's match types.
    static constexpr int possibleMatch = 30;
    static constexpr int exactMatch = 100;

    QString id;
    QString text;
    QString iconName;
    int type = possibleMatch;
    double relevance = 0;
    QVariantMap properties;

    bool operator==(const KRunnerMatch&) const = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match);

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::KRunnerMatch)
