#include "Tavrin/MainWindow/PlannedSettings.h"

namespace tavrin::plannedSettings {

const std::vector<Planned>& all()
{
    static const std::vector<Planned> sections = {
        {{QStringLiteral("Mail"), 80, QStringLiteral("Mail"), QStringLiteral("envelope"),
          [](const WibbeltConfig&) { return QStringLiteral("Off"); }},
         QStringLiteral("Mail is not there yet: this version of Tavrin does not read a mailbox, so there is "
                        "nothing to set up here.")},
        {{QStringLiteral("TRMNL"), 90, QStringLiteral("TRMNL"), QStringLiteral("display"),
          [](const WibbeltConfig&) { return QStringLiteral("Display and connection"); }},
         QStringLiteral("The e-ink display is not there yet: this version of Tavrin pushes nothing to a "
                        "TRMNL display.")},
    };
    return sections;
}

} // namespace tavrin::plannedSettings
