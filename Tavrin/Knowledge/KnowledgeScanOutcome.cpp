/*
 * Tallies a knowledge scan project by project and words the result. count() is called once per
 * project asked, and line() reads the sums afterwards.
 */
#include "Tavrin/Knowledge/KnowledgeScanOutcome.h"

#include "common/StatusText.h"

namespace tavrin {

namespace {

QString counted(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace

void KnowledgeScanOutcome::count(qint64 found, bool questionFailed)
{
    ++done;
    if (questionFailed) {
        ++failed;
        // A failed question still counts as done, but its `found` is not added.
        return;
    }
    capabilities += found;
    if (found > 0)
        ++projectsWithCapabilities;
}

QString KnowledgeScanOutcome::line() const
{
    const QString progress = QString::number(done) + u'/' + QString::number(total);
    // Needs at least one project done, so a scan stopped before its first answer reads "done: 0/5"
    // and not as failed.
    if (failedThroughout())
        return QStringLiteral("Knowledge scan failed: ") + progress
            + QStringLiteral(" could not be scanned, see the log");
    QString text = QStringLiteral("Knowledge scan done: ") + progress + QStringLiteral(" \u00B7 ");
    // Five capabilities from two of three projects read "5 capabilities in 2 projects"; the
    // project that named none shows only in the progress.
    text += capabilities > 0
        ? counted(capabilities, QStringLiteral("capability"), QStringLiteral("capabilities")) + QStringLiteral(" in ")
            + counted(projectsWithCapabilities, QStringLiteral("project"), QStringLiteral("projects"))
        : QStringLiteral("no capabilities found");
    if (failed > 0)
        text += QStringLiteral(" \u00B7 ")
            + statusText::failure(QString::number(failed) + QStringLiteral(" could not be scanned, see the log"));
    return text;
}

} // namespace tavrin
