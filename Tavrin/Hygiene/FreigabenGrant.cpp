/*
 * Joins service, client and target into one key; without a target it ends in "|".
 */
#include "Tavrin/Hygiene/FreigabenGrant.h"

namespace tavrin::Freigaben {

QString Grant::id() const
{
    return service + u'|' + client + u'|' + target.value_or(QString());
}

} // namespace tavrin::Freigaben
