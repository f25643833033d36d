/*
 * Files due callouts as new notes in the vault's inbox and remembers them in a record.
 * exportZurufe() drives the run: it reads the record, lets candidates() choose, and for each
 * callout builds the content, picks a free name and writes the file. An id enters the record only
 * after its note is written, and the record is saved once at the end, also after a stop. Two
 * sources keep a callout from being filed twice: the record and the ids the vault index found.
 */
#include "Tavrin/Callouts/VaultExport.h"

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultLog.h"
#include "Tavrin/Callouts/VaultWriter.h"
#include "common/AtomicFile.h"
#include "common/Cancelled.h"
#include "common/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin::VaultExport {
namespace {

// The one spelling used for both recording and looking up ids. The sets compare text exactly, so
// an id in lower case or with braces would not match and its callout would be filed again.
QString upperId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// An empty title counts as none, both for the waiting time and for the note's title.
bool hasTitle(const Find& find)
{
    return find.title && !find.title->isEmpty();
}

// Characters at which cleanFileBase() breaks a title; the Unicode line and paragraph separators
// are listed by number because they are not in the control category.
bool splitsFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|#^[]");
    const char16_t u = c.unicode();
    return forbidden.contains(c) || c.category() == QChar::Other_Control || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text[begin]))
        ++begin;
    while (end > begin && characters.contains(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Writes the note under a name no file has; the note's path, or the reason it was not written.
Result<QString> writeNew(const QString& folder, const QString& name, const QString& text)
{
    if (!QDir().mkpath(folder))
        return Result<QString>::failure(QStringLiteral("the folder cannot be created"));
    // NewOnly makes opening fail when the file exists, so a note that appeared after
    // freeFileName() looked is not overwritten.
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Result<QString>::failure(file.errorString());
    const QByteArray bytes = text.toUtf8();
    // Flushing here brings a buffered write error to light while the note can still be removed and
    // reported as failed.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.remove(); // a half note would keep its callout from ever being filed whole
        return Result<QString>::failure(error);
    }
    return Result<QString>::success(file.fileName());
}

} // namespace

VaultExportRecord readRecord(const QString& path, const QDateTime& now)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    const std::optional<VaultExportRecord> record = bytes ? VaultExportRecord::fromJson(*bytes) : std::nullopt;
    // Starting at `now` means that callouts captured before a fresh record are not filed.
    return record.value_or(VaultExportRecord{now, {}});
}

const QSet<QString>& phoneSources()
{
    static const QSet<QString> sources{QStringLiteral("iphone"), QStringLiteral("watch"), QStringLiteral("share"),
                                       QStringLiteral("siri")};
    return sources;
}

// Each test drops a callout for this run only; nothing is marked here, so one still waiting for
// its title is looked at again next time.
std::vector<Find> candidates(const std::vector<Find>& finds, const VaultExportRecord& record,
                             const QSet<QString>& filedIds, const QDateTime& now)
{
    const QSet<QString> exported(record.exported.begin(), record.exported.end());
    std::vector<Find> due;
    for (const Find& find : finds) {
        const QString id = upperId(find.id);
        if (find.source == u"mail" || find.capturedAt < record.since || exported.contains(id) || filedIds.contains(id))
            continue;
        // Callouts from other sources are filed only once they have a type.
        if (!phoneSources().contains(find.source) && !find.type)
            continue;
        // The limit itself still waits: an untitled callout captured at 12:00:00 is held back at
        // 12:10:00 and due just after it.
        if (!hasTitle(find) && now <= find.capturedAt.addSecs(titleWait.count()))
            continue;
        due.push_back(find);
    }
    return due;
}

VaultWriter::ZurufNote noteContent(const Find& find, const ObsidianVault::Index& index, std::optional<LinkText> page)
{
    VaultWriter::ZurufNote note;
    note.id = find.id;
    note.title = hasTitle(find) ? *find.title : find.rawValue;
    note.type = find.type;
    note.said = find.rawValue;
    note.cleaned = find.text;
    note.summary = find.summary;
    note.source = find.source;
    note.capturedAt = find.capturedAt;
    // A project without a note in the index leaves projectNote unset.
    if (find.project)
        if (const std::optional<ObsidianVault::Note> projectNote = index.note(*find.project))
            note.projectNote = projectNote->title;
    note.assignedByUser = find.assignedBy == Find::Assignment::Du;
    // For every kind but plain text the raw value is taken as the link, and only then is the page
    // kept.
    if (find.kind != Find::Kind::Text) {
        note.link = find.rawValue;
        note.page = std::move(page);
    }
    if (find.place) {
        note.place = find.place->name;
        note.coordinates = QString::asprintf("%.5f,%.5f", find.place->latitude, find.place->longitude);
    }
    return note;
}

// "A/B: C." splits into "A", "B" and " C.", is joined to "A B  C.", and ends as "A B C" after
// doubled spaces and outer dots go.
QString cleanFileBase(const QString& base)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : base) {
        if (splitsFileName(c)) {
            pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces << piece;
    QString name = pieces.join(u' ');
    // Repeated because one pass only halves a run: four spaces become two, then one.
    while (name.contains(QStringLiteral("  ")))
        name.replace(QStringLiteral("  "), QStringLiteral(" "));
    name = trimmedOf(name, QStringLiteral(" ."));
    if (name.isEmpty())
        return QStringLiteral("Callout");
    // Cutting can leave a space at the new end, hence the second trim.
    if (text::graphemeCount(name) > fileNameLimit)
        name = trimmedOf(text::graphemePrefix(name, fileNameLimit), QStringLiteral(" "));
    return name;
}

// Only the title shrinks. With the label "Idee" the lead takes 7 bytes and ".md" 3, leaving 245
// for the title; " (2).md" takes 7 and leaves 241. Each try starts again from the full base, so
// numbers do not pile up.
QString freeFileName(const QString& folder, const QString& label, const QString& base)
{
    const QString lead = label + QStringLiteral(" - ");
    // File systems take 255 bytes for one name: the title gives way to the label and the number.
    const auto named = [&](const QString& ending) -> QString {
        const qsizetype room = fileNameBytes - lead.toUtf8().size() - ending.toUtf8().size();
        return lead + trimmedOf(text::graphemePrefixInBytes(base, room), QStringLiteral(" ")) + ending;
    };
    QString name = named(QStringLiteral(".md"));
    for (int number = 2; QFileInfo::exists(folder + u'/' + name); ++number)
        name = named(QStringLiteral(" (") + QString::number(number) + QStringLiteral(").md"));
    return name;
}

int exportZurufe(const Run& run, std::stop_token stop)
{
    VaultExportRecord record = readRecord(run.recordPath, run.now);
    const QString folder = run.index.root + u'/' + ObsidianVault::inboxFolder();
    int filed = 0;
    // The candidates are fixed before the first note is written; ids added to the record during
    // the loop do not change them.
    for (const Find& find : candidates(run.finds, record, run.index.zurufIds, run.now)) {
        if (stop.stop_requested())
            break; // what was filed is still recorded below
        const std::optional<LinkText> page = find.kind != Find::Kind::Text && run.page ? run.page(find) : std::nullopt;
        VaultWriter::ZurufNote note = noteContent(find, run.index, page);
        note.user = run.user;
        const QString name = freeFileName(folder, VaultWriter::noteLabel(find.type), cleanFileBase(note.title));
        const Result<QString> written = writeNew(folder, name, VaultWriter::note(note));
        // Left out of the record, so the callout is a candidate again next run, and the others
        // still get their turn.
        if (!written) {
            qCInfo(lcVault).noquote() << QStringLiteral("Vault: callout ") + note.title + QStringLiteral(" not filed (")
                    + written.error() + u')';
            continue;
        }
        record.exported << upperId(find.id);
        ++filed;
    }
    QDir().mkpath(QFileInfo(run.recordPath).absolutePath());
    // A failed save does not undo the run: the notes are already in the vault.
    if (const Result<void> saved = files::writeAtomically(run.recordPath, record.toJson()); !saved)
        qCInfo(lcVault).noquote() << QStringLiteral("Vault: the export record was not written (") + saved.error()
                + QStringLiteral("); the vault's own callout ids keep filed notes single");
    // Thrown only after the record is saved, so a cancelled run loses its count but not the memory
    // of what it filed.
    if (stop.stop_requested())
        throw Cancelled();
    return filed;
}

} // namespace tavrin::VaultExport
