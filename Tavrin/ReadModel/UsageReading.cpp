/*
 * Answers both usage questions by looking the reading up through the store on each call, so a
 * missing one gives false or an empty set.
 */
#include "Tavrin/ReadModel/UsageReading.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

bool claudeLimitTight(const WibbeltStore& store)
{
    const UsageReading* usage = ProjectReadModel::find<UsageReading>(store);
    return usage && usage->claudeLimitTight();
}

QSet<QString> sessionFolders(const WibbeltStore& store)
{
    const UsageReading* usage = ProjectReadModel::find<UsageReading>(store);
    return usage ? usage->sessionFolders() : QSet<QString>();
}

} // namespace tavrin
