/*
 * Builds the status line's texts from small pieces: a function for each mark, and one that puts
 * the mark and a single space before the words. notSaved passes its phrase through failure, and
 * shown picks the mark by an entry's severity. Nothing here keeps state.
 */
#include "common/StatusText.h"

namespace tavrin::statusText {

QString failureMark()
{
    return QStringLiteral("⚠️");
}

QString failure(const QString& text)
{
    return failureMark() + u' ' + text;
}

QString cautionMark()
{
    return QStringLiteral("⚠");
}

QString caution(const QString& text)
{
    return cautionMark() + u' ' + text;
}

QString successMark()
{
    return QStringLiteral("✅");
}

QString success(const QString& text)
{
    return successMark() + u' ' + text;
}

QString doneMark()
{
    return QStringLiteral("✓");
}

QString done(const QString& text)
{
    return doneMark() + u' ' + text;
}

QString outcome(bool ok, const QString& text)
{
    return ok ? done(text) : caution(text);
}

QString waitingMark()
{
    return QStringLiteral("⏳");
}

QString waiting(const QString& text)
{
    return waitingMark() + u' ' + text;
}

QString notSavedPhrase(const QString& what, const QString& why)
{
    const QString phrase = what + QStringLiteral(" not saved");
    // The brackets appear only with a reason: "Plan" and "disk full" give "Plan not saved (disk
    // full)", "Plan" alone gives "Plan not saved".
    return why.isEmpty() ? phrase : phrase + QStringLiteral(" (") + why + QLatin1Char(')');
}

QString notSaved(const QString& what, const QString& why)
{
    return failure(notSavedPhrase(what, why));
}

QString shown(const StatusEntry& entry)
{
    switch (entry.severity) {
    case StatusSeverity::Failure:
        return failure(entry.text);
    case StatusSeverity::Success:
        return success(entry.text);
    // Both leave the switch for the bare text; a mark here would give a partly failed message two.
    case StatusSeverity::PartlyFailed:
    case StatusSeverity::Info:
        break;
    }
    return entry.text;
}

} // namespace tavrin::statusText
