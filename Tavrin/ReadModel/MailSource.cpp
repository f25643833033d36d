/*
 * Asks the attached mail source at each call; without one, a default MailReading says off.
 */
#include "Tavrin/ReadModel/MailSource.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

MailReading mailReading(const WibbeltStore& store)
{
    const MailSource* mail = ProjectReadModel::find<MailSource>(store);
    return mail ? mail->mailReading() : MailReading();
}

} // namespace tavrin
