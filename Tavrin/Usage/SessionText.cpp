/*
 * Turns a session's status, times and project facts into display text. The row line is put
 * together from statusWord and since, so a changed status word also shows up there and,
 * capitalised, in the heading.
 */
#include "Tavrin/Usage/SessionText.h"

#include "common/Formatters.h"

#include <QFileInfo>

namespace tavrin::SessionText {

QString statusWord(ClaudeSession::Status status)
{
    switch (status) {
    case ClaudeSession::Status::Waiting:
        return QStringLiteral("waiting for you");
    case ClaudeSession::Status::Busy:
        return QStringLiteral("working");
    case ClaudeSession::Status::Idle:
        return QStringLiteral("idle");
    case ClaudeSession::Status::Unknown:
        break;
    }
    // Reached by Unknown and by a value outside the enumerators, so there is text for either.
    return QStringLiteral("status unknown");
}

QString statusHeading(ClaudeSession::Status status)
{
    QString word = statusWord(status);
    // Indexing the first letter needs a word that is not empty, which each return of statusWord
    // provides.
    word[0] = word[0].toUpper();
    return word;
}

QString groupTitle(ClaudeSession::Status status)
{
    switch (status) {
    case ClaudeSession::Status::Waiting:
        return QStringLiteral("Waiting for you");
    case ClaudeSession::Status::Busy:
        return QStringLiteral("Working");
    case ClaudeSession::Status::Idle:
    case ClaudeSession::Status::Unknown:
        break;
    }
    return QStringLiteral("Idle");
}

QString rowSubtitle(const RowFacts& facts, const QDateTime& now)
{
    // Without a project name the folder's last part stands in: "/work/alpha" gives "alpha".
    QStringList parts{facts.projectName.value_or(QFileInfo(facts.cwd).fileName()),
                      statusWord(facts.status) + u' ' + since(facts.statusSince, now)};
    // Parked wins when both flags are set, so the line names at most one of the two states.
    if (facts.parked)
        parts << QStringLiteral("project is parked");
    else if (facts.stopped)
        parts << QStringLiteral("project is stopped");
    if (facts.codexToo)
        parts << QStringLiteral("Codex works here too");
    return parts.join(QStringLiteral(" · "));
}

QString since(const std::optional<QDateTime>& moment, const QDateTime& now)
{
    return moment ? formatters::relativeNamed(*moment, now) : QString();
}

QString origin(const ClaudeSession& session)
{
    return session.entrypoint == QLatin1String("claude-desktop") ? QStringLiteral("Claude app")
                                                                 : QStringLiteral("Terminal");
}

} // namespace tavrin::SessionText
