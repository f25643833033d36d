/*
 * Builds the text from one cached row; without data it is the display name alone.
 */
#include "Tavrin/Store/ProjectEssence.h"

#include <QStringList>

namespace tavrin {

QString projectEssence(const FolderCache& row)
{
    QStringList parts{row.displayName};
    if (row.data) {
        const WibbeltData& data = *row.data;
        // A scoring note that is present wins; the report's note only stands in for it.
        if (data.scoring.aiNote)
            parts << *data.scoring.aiNote;
        else if (data.report && data.report->aiNote)
            parts << *data.report->aiNote;
        if (data.report && data.report->vision)
            parts << *data.report->vision;
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(". "));
}

} // namespace tavrin
