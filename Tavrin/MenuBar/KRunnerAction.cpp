/*
 * Writes and reads a KRunnerAction as one D-Bus structure; both operators must keep the same field
 * order, since the strings are told apart by position alone.
 */
#include "Tavrin/MenuBar/KRunnerAction.h"

namespace tavrin {

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

} // namespace tavrin
