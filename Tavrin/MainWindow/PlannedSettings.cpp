/*
 * Builds the list of planned sections once and hands out the same one on each call; Mail's summary
 * reads "Off" whatever the configuration holds.
 */
#include "Tavrin/MainWindow/PlannedSettings.h"

namespace tavrin::plannedSettings {

const std::vector<Planned>& all()
{
    static const std::vector<Planned> sections = {
        {{QStringLiteral("Mail"), 80, QStringLiteral("Mail"), QStringLiteral("envelope"),
          [](const WibbeltConfig&) { return QStringLiteral("Off"); }},
         QStringLiteral("Mail is not there yet: this version of Tavrin does not read a mailbox, so there is "
                        "nothing to set up here.")},
    };
    return sections;
}

} // namespace tavrin::plannedSettings
