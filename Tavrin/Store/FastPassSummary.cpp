/*
 * Picks the severity from two facts, whether anything was rated and whether anything failed, and
 * builds the matching line.
 */
#include "Tavrin/Store/FastPassSummary.h"

#include "common/StatusText.h"
#include "common/Text.h"

namespace tavrin {

namespace {

// "1 error: atlas: …" or "3 errors, the first: atlas: …".
QString namedErrors(const QStringList& problems)
{
    // The list must not be empty, since first() is read below; both calls are made after a test
    // for that.
    const qint64 failed = problems.size();
    return text::counted(failed, QStringLiteral("error"), QStringLiteral("errors"))
        + (failed == 1 ? QStringLiteral(": ") : QStringLiteral(", the first: ")) + problems.first();
}

} // namespace

StatusEntry fastPassSummary(qint64 rated, qint64 total, qint64 gems, const QStringList& problems)
{
    if (rated < 1) {
        if (problems.isEmpty())
            return {StatusSeverity::Info, QStringLiteral("⏹ Quick scan stopped, nothing rated"), {}, {}};
        return {StatusSeverity::Failure, namedErrors(problems), {}, {}};
    }
    const QString summary = QStringLiteral("%1/%2 rated, ").arg(rated).arg(total)
        + text::counted(gems, QStringLiteral("gem"), QStringLiteral("gems")) + QStringLiteral(" ✨");
    if (problems.isEmpty())
        return {StatusSeverity::Success, summary, {}, {}};
    // Two outcomes share this line, so each half gets its own mark: 2 rated and 1 problem give a
    // success part, then a failure part.
    return {StatusSeverity::PartlyFailed,
            statusText::success(summary) + QStringLiteral(" · ") + statusText::failure(namedErrors(problems)),
            {},
            {}};
}

} // namespace tavrin
