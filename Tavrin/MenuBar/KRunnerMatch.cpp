/*
 * Writes and reads a KRunnerMatch as one D-Bus structure; a field added or moved in one operator
 * must change in the other too, because values are matched by position and type, not by name.
 */
#include "Tavrin/MenuBar/KRunnerMatch.h"

namespace tavrin {

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

} // namespace tavrin
