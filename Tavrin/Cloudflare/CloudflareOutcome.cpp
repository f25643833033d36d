/*
 * Turns the result of a helper run into sentences and into the reversing change. Three cases are
 * kept apart: no result, a run stopped in time, and a run that ended by itself, which succeeded()
 * then splits. Presence is tested first because the later tests dereference the result. For
 * changes, the first two cases are worded as an open outcome, since the change may have gone
 * through before the answer was lost.
 */
#include "Tavrin/Cloudflare/CloudflareOutcome.h"

#include "portfolio-library/Cloudflare/CloudflareChanges.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <csignal>

namespace tavrin::CloudflareOutcome {

namespace {

// Lines with this prefix carry the value a setting had before the change: adviceMessage() skips
// them, undoAction() reads them.
const QString beforePrefix = QStringLiteral("before=");
const QString settingPrefix = QStringLiteral("setting:");

QStringList outputLines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first `count` user-perceived characters of `text`.
QString firstCharacters(const QString& text, int count)
{
    // Cutting at grapheme boundaries keeps a letter and its combining accent, or a joined emoji,
    // in one piece.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && finder.toNextBoundary() >= 0)
        ++seen;
    // Running off the end leaves the position at -1: "abc" with a count of 300 passes 1, 2 and 3,
    // then fails, and the whole text is returned.
    return finder.position() < 0 ? text : text.left(finder.position());
}

} // namespace

bool stoppedInTime(const ProcessResult& result)
{
    // An absent signal equals neither constant, so a normal exit is not taken for a stop.
    return result.timedOut || result.signal == SIGTERM || result.signal == SIGKILL;
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

std::optional<QString> scanError(const std::optional<ProcessResult>& result, bool helperPresent)
{
    if (!result)
        return helperPresent ? QStringLiteral("Cloudflare does not answer.")
                             : QStringLiteral("The helper is missing from this build.");
    if (result->succeeded())
        return std::nullopt;
    if (stoppedInTime(*result))
        return QStringLiteral("Cloudflare did not answer in time.");
    const QString error = trimmed(result->errorOutput);
    if (!error.isEmpty())
        return firstCharacters(error, 300);
    // A helper that failed without a word did answer: its status is all there is to tell.
    if (result->signal)
        return QStringLiteral("The helper was ended by signal %1 without saying why.").arg(*result->signal);
    return QStringLiteral("The helper ended with status %1 without saying why.").arg(result->exitCode);
}

QString unreadableSnapshot()
{
    return QStringLiteral("The scan left no snapshot that can be read.");
}

std::pair<bool, QString> zoneChange(const std::optional<ProcessResult>& result)
{
    if (!result)
        return {false,
                QStringLiteral("Cloudflare did not answer — whether anything changed shows on the page "
                               "after reloading.")};
    if (stoppedInTime(*result))
        return {false, QStringLiteral("Timed out — whether anything changed shows on the page after reloading.")};
    const bool ok = result->succeeded();
    // The flag and the sentence are independent: a success without output still returns true, with
    // the fallback sentence.
    const QString text = trimmed(ok ? result->output : result->errorOutput);
    return {ok, text.isEmpty() ? QStringLiteral("No answer from Cloudflare.") : text};
}

QString adviceMessage(const ProcessResult& result)
{
    for (const QString& line : outputLines(result.succeeded() ? result.output : result.errorOutput)) {
        // Output of "before=old" followed by "Done" gives "Done".
        if (!line.startsWith(beforePrefix))
            return line;
    }
    return QStringLiteral("No answer.");
}

QString adviceUnanswered(const std::optional<ProcessResult>& result)
{
    if (result && stoppedInTime(*result))
        return QStringLiteral("Timed out — “Read Again” shows whether anything changed.");
    return QStringLiteral("Cloudflare did not answer — “Read Again” shows whether anything changed.");
}

QString stateNotReadAgain()
{
    return QStringLiteral(" (State not read again — “Read Again” shows it.)");
}

std::optional<QString> undoAction(const QString& action, const QString& output)
{
    if (action.startsWith(settingPrefix)) {
        // Only the key is taken from the action, the new value is dropped: "setting:k=new" with
        // the output line "before=old" becomes "setting:k=old", provided `k` may be set to `old`.
        const QStringList keyParts = action.mid(settingPrefix.size()).split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (keyParts.isEmpty())
            return std::nullopt;
        const QString key = keyParts.front();
        for (const QString& line : outputLines(output)) {
            if (!line.startsWith(beforePrefix))
                continue;
            const QString before = line.mid(beforePrefix.size());
            const auto& allowed = Cloudflare::settable();
            const auto values = allowed.find(key);
            // The old value comes from the helper's output and would go into a new command, so it
            // must be among the values listed for this key. The first "before=" line decides;
            // later ones are not tried.
            if (values == allowed.end() || !values->second.contains(before))
                return std::nullopt;
            return settingPrefix + key + QLatin1Char('=') + before;
        }
        return std::nullopt;
    }
    // These two have a fixed opposite and need no output. The opposites themselves get no undo.
    if (action == QLatin1String("scanner-on"))
        return QStringLiteral("scanner-off");
    if (action == QLatin1String("renew-off"))
        return QStringLiteral("renew-on");
    return std::nullopt;
}

} // namespace tavrin::CloudflareOutcome
