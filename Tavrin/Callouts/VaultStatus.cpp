/*
 * Turns cached folder rows, goals and callouts into one job per project note, then writes those
 * jobs into the notes. The composing half, jobs() with stand() and its helpers, copies what it
 * needs into each job, so the writing half needs nothing from the store. writeBlocks() takes each
 * job through writeBlock(): read the note, skip it if it was changed lately, build the new text
 * with VaultWriter, compare, read again and replace. The caller passes in the current time, so a
 * whole run judges the notes by one clock value.
 */
#include "Tavrin/Callouts/VaultStatus.h"

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultLog.h"
#include "Tavrin/Callouts/VaultWriter.h"
#include "common/AtomicFile.h"
#include "common/Cancelled.h"
#include "common/Utf8.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

namespace tavrin::VaultStatus {
namespace {

// What a note was when it was read: its bytes and its change time.
struct NoteState {
    QByteArray bytes;
    QDateTime modified;

    // Bytes and time both count: a note saved again with the same text still differs from the
    // state read before.
    bool operator==(const NoteState&) const = default;
};

std::optional<NoteState> noteState(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record);
    if (!bytes)
        return std::nullopt;
    // The time is read after the bytes. A save that falls between the two pairs old bytes with a
    // new time, and the quiet time then makes writeBlock() skip the note.
    return NoteState{*bytes, QFileInfo(path).lastModified()};
}

bool changedLately(const QDateTime& modified, const QDateTime& now)
{
    // A note saved at 12:00:00 is left alone up to 12:01:59 and is free at 12:02:00. A time in the
    // future also counts as lately; an invalid one does not.
    return modified.isValid() && now < modified.addSecs(quietTime.count());
}

std::optional<QString> activity(const FolderCache& row)
{
    if (!row.data || !row.data->git.lastCommitDate)
        return std::nullopt;
    // A commit date that does not parse drops the line from the block rather than showing a broken
    // day.
    const std::optional<QDateTime> date = PortfolioDecision::date(*row.data->git.lastCommitDate);
    if (!date)
        return std::nullopt;
    return QStringLiteral("last commit on ") + day(*date)
        + (row.data->git.hasUncommittedChanges ? QStringLiteral(", uncommitted changes") : QString());
}

// Writes one job; true when the note was replaced.
bool writeBlock(const StatusBlockJob& job, const QDateTime& now,
                const std::function<void(const StatusBlockJob&)>& beforeReplace)
{
    const std::optional<NoteState> read = noteState(job.notePath);
    if (!read || changedLately(read->modified, now))
        return false;
    // The whole note is written back later, so bytes that do not decode end the job here instead
    // of being rewritten in a changed form.
    const std::optional<QString> old = utf8::decode(read->bytes);
    if (!old)
        return false;
    VaultWriter::Stand stand = job.stand;
    // Without a readable STATE.md the hand-over stays as the job brought it, which is empty for
    // jobs made by stand().
    if (const std::optional<QString> state = utf8::readFile(job.projectPath + QStringLiteral("/STATE.md")))
        stand.handover = VaultWriter::handover(*state, VaultWriter::handoverLines);
    const QString text = VaultWriter::apply(VaultWriter::block(stand), *old);
    // The day alone is no reason to write, so an unchanged project keeps its older "Updated" day.
    // A note that apply() returned untouched, because its end marker is missing, also ends here.
    if (withoutStandDate(text) == withoutStandDate(*old))
        return false;
    if (beforeReplace)
        beforeReplace(job);
    // The user may have saved the note since it was read: that change wins, the block waits.
    if (noteState(job.notePath) != read) {
        // A note deleted or made unreadable in the meantime comes here too, since an absent state
        // differs from the one read; it is not created anew.
        qCInfo(lcVault).noquote() << QStringLiteral("Vault: ") + job.title
                + QStringLiteral(" changed while its block was made; left for the next run");
        return false;
    }
    const Result<void> written = files::writeAtomically(job.notePath, text.toUtf8());
    if (!written) {
        // A failed write is logged and counted as not written; the jobs after it still run.
        qCInfo(lcVault).noquote() << QStringLiteral("Vault: ") + job.title + QStringLiteral(" not written (")
                + written.error() + u')';
        return false;
    }
    return true;
}

} // namespace

QString day(const QDateTime& date)
{
    // The fixed locale keeps month names English on any system. The time zone can move the day:
    // 23:30 UTC on Dec 14 shows as Dec 15 one hour further east.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date.toTimeZone(QTimeZone::systemTimeZone()).date(), QStringLiteral("MMM d, yyyy"));
}

QString decisionText(const PortfolioDecision& decision)
{
    QString text = PortfolioDecision::label(decision.verdict);
    if (decision.mergeInto)
        text += QStringLiteral(" → ") + *decision.mergeInto;
    // A decision date that does not parse leaves out the "since" part; the verdict still shows.
    if (const std::optional<QDateTime> since = PortfolioDecision::date(decision.decidedAt))
        text += QStringLiteral(" (since ") + day(*since) + u')';
    if (decision.verdict == PortfolioDecision::Verdict::Stopp)
        text += QStringLiteral(" — candidate for the archive");
    return text;
}

int openCallouts(const std::vector<Find>& finds, const QString& projectPath)
{
    // A find without a type passes both type comparisons, so the last condition decides for it:
    // untyped text counts, an untyped find of another kind does not.
    return int(std::ranges::count_if(finds, [&projectPath](const Find& find) {
        return find.project == projectPath && !find.isClosed() && find.type != ZurufType::Link
            && find.type != ZurufType::Merken && (find.type || find.kind == Find::Kind::Text);
    }));
}

VaultWriter::Stand stand(const FolderCache& row, const std::optional<OpenGoal>& goal, const std::vector<Find>& finds,
                         const QDateTime& now)
{
    VaultWriter::Stand stand;
    if (row.data && row.data->decision)
        stand.decision = decisionText(*row.data->decision);
    if (goal)
        stand.goal = goal->text + QStringLiteral(" — due ") + day(goal->due);
    stand.activity = activity(row);
    stand.openZurufe = openCallouts(finds, row.path);
    // The ISO form is "2026-12-15T09:30:00Z", whose first ten characters are the UTC day. The days
    // in the goal and activity texts are local ones from day().
    stand.day = now.toUTC().toString(Qt::ISODate).left(10);
    return stand;
}

std::vector<StatusBlockJob> jobs(const std::vector<FolderCache>& rows, const ObsidianVault::Index& index,
                                 const std::function<std::optional<OpenGoal>(const QString& path)>& goalFor,
                                 const std::vector<Find>& finds, const QDateTime& now)
{
    std::vector<StatusBlockJob> jobs;
    for (const FolderCache& row : rows) {
        if (!row.enabled)
            continue;
        const std::optional<ObsidianVault::Note> note = index.note(row.path);
        if (!note)
            continue;
        // Calling an empty std::function throws, so without a finder the block simply has no goal.
        const std::optional<OpenGoal> goal = goalFor ? goalFor(row.path) : std::nullopt;
        jobs.push_back({row.path, index.root + u'/' + note->relPath, note->title, stand(row, goal, finds, now)});
    }
    return jobs;
}

QString withoutStandDate(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // The prefix must match the line that VaultWriter::block() writes. If the two drift apart, a
    // new day alone makes writeBlock() rewrite the notes.
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("- Updated: ")); });
    return lines.join(u'\n');
}

int writeBlocks(const std::vector<StatusBlockJob>& jobs, const QDateTime& now, std::stop_token stop,
                const std::function<void(const StatusBlockJob&)>& beforeReplace)
{
    int written = 0;
    for (const StatusBlockJob& job : jobs) {
        // Checked between notes, so a stop never cuts a single write short. Notes already written
        // stay written, but their count is lost with the exception.
        if (stop.stop_requested())
            throw Cancelled();
        written += writeBlock(job, now, beforeReplace) ? 1 : 0;
    }
    return written;
}

} // namespace tavrin::VaultStatus
