/*
 * Gives the help tabs their visible names and finds a tab from its raw text.
 */
#include "PelorKit/PelorHelpTab.h"

namespace tavrin::pelorHelpTabs {

QString label(PelorHelpTab tab)
{
    switch (tab) {
    case PelorHelpTab::kompass:
        return QStringLiteral("Compass");
    case PelorHelpTab::seekarte:
        return QStringLiteral("Chart");
    case PelorHelpTab::logbuch:
        return QStringLiteral("Logbook");
    }
    return {};
}

PelorHelpTab loosely(const QString& text)
{
    for (const PelorHelpTab tab : all) {
        // Compares with the raw text, not the label: "SEEKARTE" finds the chart, "Chart" falls
        // through to the compass.
        if (enumToString(tab).toLower() == text.toLower())
            return tab;
    }
    return PelorHelpTab::kompass;
}

} // namespace tavrin::pelorHelpTabs
