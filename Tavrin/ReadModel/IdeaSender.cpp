/*
 * Looks the idea sender up among the store's readings at each call and forwards the project to it.
 */
#include "Tavrin/ReadModel/IdeaSender.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

bool openIdeaSender(const WibbeltStore& store, const QUuid& project)
{
    const IdeaSender* sender = ProjectReadModel::find<IdeaSender>(store);
    if (!sender)
        return false;
    sender->openSender(project);
    return true;
}

} // namespace tavrin
