#pragma once

// One action a KRunner runner offers on its matches (signature "(sss)": id, text, icon name).

#include <QDBusArgument>
#include <QMetaType>
#include <QString>

namespace tavrin {

struct KRunnerAction {
    QString id;
    QString text;
    QString iconName;
};

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action);

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::KRunnerAction)
