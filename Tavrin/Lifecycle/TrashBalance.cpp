/*
 * Builds the one-line result of a Trash run from the name lists, leaving out groups that are
 * empty.
 */
#include "Tavrin/Lifecycle/TrashBalance.h"

namespace tavrin {

QString TrashBalance::summary() const
{
    const QString names = QStringLiteral(", ");
    // This part is unconditional, so a run that moved nothing still starts with "0 in the Trash".
    // Projects in remoteFailed are counted here too, since their folders did move.
    QStringList parts{QString::number(trashed.size()) + QStringLiteral(" in the Trash")};
    if (!remoteArchived.isEmpty())
        parts << QString::number(remoteArchived.size()) + QStringLiteral(" archived on GitHub");
    if (!remoteFailed.isEmpty())
        parts << QString::number(remoteFailed.size()) + QStringLiteral(" failed on GitHub: ")
                + remoteFailed.join(names);
    if (!failed.isEmpty())
        parts << QString::number(failed.size()) + QStringLiteral(" not moved: ") + failed.join(names);
    if (!skipped.isEmpty())
        parts << QString::number(skipped.size()) + QStringLiteral(" changed since the list and stayed: ")
                + skipped.join(names);
    return parts.join(QStringLiteral(" · "));
}

} // namespace tavrin
