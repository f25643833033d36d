/*
 * Turns the lists of an archive run into one line, leaving out the empty ones except for the local
 * moves.
 */
#include "Tavrin/Lifecycle/ArchiveBalance.h"

namespace tavrin {

QString ArchiveBalance::summary() const
{
    const QString names = QStringLiteral(", ");
    // Always present, so a run that did nothing reads "0 moved locally".
    QStringList parts{QString::number(moved.size()) + QStringLiteral(" moved locally")};
    if (!remoteArchived.isEmpty())
        parts << QString::number(remoteArchived.size()) + QStringLiteral(" archived on GitHub");
    // Failures are named as well as counted: alpha and beta give "2 failed on GitHub: alpha,
    // beta". The kept ones show their count alone, without the reasons stored beside the names.
    if (!remoteFailed.isEmpty())
        parts << QString::number(remoteFailed.size()) + QStringLiteral(" failed on GitHub: ")
                + remoteFailed.join(names);
    if (!keptOnGitHub.isEmpty())
        parts << QString::number(keptOnGitHub.size()) + QStringLiteral(" stay open on GitHub");
    if (!failed.isEmpty())
        parts << QString::number(failed.size()) + QStringLiteral(" not moved: ") + failed.join(names);
    if (!skippedWatchFolders.isEmpty())
        parts << QString::number(skippedWatchFolders.size()) + QStringLiteral(" watch folders skipped");
    return parts.join(QStringLiteral(" · "));
}

} // namespace tavrin
