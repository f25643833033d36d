/*
 * Turns mail data into project candidates, callouts and to-dos, and only returns them without
 * storing anything. The candidates feed the project guess, and the project then goes into a
 * callout or to-do as an optional path. The time is passed in as `now`, so apart from the
 * callout's random id the results depend on the arguments.
 */
#include "Tavrin/Mail/MailHandover.h"

#include <QHash>
#include <QTimeZone>

namespace tavrin::MailHandover {

std::vector<ZurufRouter::Candidate> candidates(const std::vector<FolderCache>& folders,
                                               const std::vector<ZurufRouter::Candidate>& routing,
                                               const std::vector<ZurufRouter::Candidate>& vocabulary)
{
    // Nicknames gather per path, those of `routing` ahead of those of `vocabulary`, and repeats
    // stay. A path that no folder has is dropped below; a folder without nicknames gets an empty
    // list.
    QHash<QString, QStringList> aliases;
    for (const auto* source : {&routing, &vocabulary})
        for (const ZurufRouter::Candidate& candidate : *source)
            aliases[candidate.path] += candidate.aliases;
    std::vector<ZurufRouter::Candidate> result;
    result.reserve(folders.size());
    for (const FolderCache& folder : folders)
        result.push_back({folder.displayName, folder.path, aliases.value(folder.path)});
    return result;
}

std::optional<QString> projectGuess(const std::vector<ZurufRouter::Candidate>& candidates, const QString& subject,
                                    const QString& body)
{
    const std::optional<ZurufRouter::Candidate> hit = ZurufRouter::matchNames(subject, body, candidates);
    return hit ? std::optional(hit->path) : std::nullopt;
}

QString calloutText(const QString& konto, qint64 uid, const QString& text)
{
    const QString raw = text.trimmed() + QStringLiteral("\n\nMail: ") + konto + QLatin1Char(':') + QString::number(uid);
    // The second trim matters for empty words: the line breaks before "Mail:" would otherwise lead
    // the text.
    return raw.trimmed();
}

Find callout(const QString& konto, qint64 uid, const QString& title, const QString& text,
             const std::optional<QString>& project, const QDateTime& now)
{
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = now;
    find.source = QStringLiteral("mail");
    find.rawValue = calloutText(konto, uid, text);
    // Detection works on the finished raw text, including its "Mail:" line, so that has to be set
    // first.
    find.kind = Find::detectKind(find.rawValue);
    find.title = title.trimmed();
    find.status = Find::Status::New;
    find.project = project;
    if (project)
        find.assignedBy = Find::Assignment::Du;
    find.type = ZurufType::Auftrag;
    return find;
}

// `check` and `finding` may each be null; every field then falls back to what the proposal itself
// gives.
Todo todo(const mail::MailVorschlag& proposal, const MailTodoCheck* check, const SecretFinding* finding,
          const std::optional<QString>& project, const QDateTime& now)
{
    const bool security = proposal.art == mail::MailVorschlagArt::sicherheit;
    Todo todo;
    if (check && !check->todo.isEmpty())
        todo.text = check->todo;
    else
        todo.text = security ? QStringLiteral("Check: ") + proposal.kopf.betreff : proposal.kopf.betreff;
    // The local finding comes before the AI's words, each on its own line; with neither, the note
    // stays unset.
    QStringList note;
    if (finding)
        note << QStringLiteral("Checked on this computer: ") + finding->lines.join(QLatin1Char(' '));
    if (check && !check->what.isEmpty())
        note << QStringLiteral("AI: ") + check->what;
    if (!note.isEmpty())
        todo.note = note.join(QLatin1Char('\n'));
    if (check && check->date)
        todo.due = check->date;
    else
        todo.due = QDateTime(now.date().addDays(security ? 0 : 1), QTime(0, 0), now.timeZone());
    todo.project = project;
    todo.mail = proposal.id();
    todo.createdAt = now;
    return todo;
}

} // namespace tavrin::MailHandover
