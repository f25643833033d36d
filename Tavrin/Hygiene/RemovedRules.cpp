/*
 * Words a note on the hard links that still hold the rules: 1 gives "still holds", other counts
 * the plural "still hold".
 */
#include "Tavrin/Hygiene/RemovedRules.h"

#include "common/Text.h"

namespace tavrin::AgentRights {

QString RemovedRules::otherNamesNote(int names)
{
    return text::counted(names, QStringLiteral("other name"), QStringLiteral("other names"))
        + (names == 1 ? QStringLiteral(" of the settings file (a hard link) still holds the rules")
                      : QStringLiteral(" of the settings file (hard links) still hold the rules"));
}

} // namespace tavrin::AgentRights
