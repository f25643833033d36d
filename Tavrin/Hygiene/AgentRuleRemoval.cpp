/*
 * Takes allow rules out of a project's local settings file and can put them back later. remove
 * edits the text in memory and checks it, stores the untouched file as a backup, and only then
 * replaces the settings and writes a record of what went. removals lists the records not yet
 * undone, and undo either adds the missing rules to the present file or, where none is left,
 * restores the whole backup. A backup and its record share a stem in the backup folder, which is
 * how one is found from the other. Refusals are thrown as RemoveError, failed file work as
 * RemovalFileError.
 */
#include "Tavrin/Hygiene/AgentRuleRemoval.h"

#include "Tavrin/Hygiene/AllowListText.h"
#include "Tavrin/Hygiene/JsonLayout.h"
#include "common/AtomicFile.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>

namespace tavrin::AgentRights {

namespace {

// Serves both as the test for a file that may be edited and as the length to cut off to reach the
// project folder.
const QString localSettings = QStringLiteral("/.claude/settings.local.json");
// Backups end in plain ".json", so the longer suffix lets removals pick out the records alone.
const QString recordSuffix = QStringLiteral(".meta.json");
// The execute bit is needed to enter the folder; group and others get nothing.
constexpr QFileDevice::Permissions ownerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner;

const char* reasonText(RemoveError::Reason reason)
{
    switch (reason) {
    case RemoveError::Reason::notLocal:
        return "notLocal";
    case RemoveError::Reason::unreadable:
        return "unreadable";
    case RemoveError::Reason::unchanged:
        return "unchanged";
    }
    return "";
}

// The one read of a settings file, before it is changed or the rules go back.
std::optional<QByteArray> readSettings(const QString& path)
{
    return files::readAll(path, files::cap::settings);
}

// Where the parts of the settings lie; refused when the text is not strict JSON or no object.
JsonLayout layoutOf(const QByteArray& bytes)
{
    QString problem;
    std::optional<JsonLayout> layout = JsonLayout::read(bytes, &problem);
    if (!layout)
        throw RemoveError(RemoveError::Reason::unreadable, QStringLiteral("not plain JSON: ") + problem);
    if (layout->root().kind != JsonLayout::Kind::object)
        throw RemoveError(RemoveError::Reason::unreadable, QStringLiteral("no JSON object"));
    return std::move(*layout);
}

// What an edit made must read back with exactly the rules meant, or it is not written.
void checkEdit(const QByteArray& edited, const QStringList& meant)
{
    // The lists are compared entry by entry, so a changed order or a lost duplicate is refused as
    // well as a wrong rule.
    const std::optional<JsonLayout> layout = JsonLayout::read(edited);
    if (!layout || AllowListText::rules(*layout) != meant)
        throw RemoveError(RemoveError::Reason::unreadable,
                          QStringLiteral("the edit would change more than the allow list"));
}

// Other names of the file at `path` (hard links); they keep the text it has now.
int otherNames(const QString& path)
{
    // stat follows a symbolic link and so counts the names of the real file: a link count of 3
    // gives 2. If stat fails, 0 is returned and the removal goes on.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || info.st_nlink < 1)
        return 0;
    return int(info.st_nlink - 1);
}

// A settings file is replaced where it really lies, keeping its permissions; a link stays a link.
void writeSettings(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // Writing to the link's own path would put a plain file in place of the link, so the target is
    // resolved first. A file that does not exist has no canonical path and no permissions to keep.
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    const std::optional<QFileDevice::Permissions> keep = info.exists() ? std::optional(QFile::permissions(target))
                                                                       : std::nullopt;
    if (const Result<void> written = files::writeAtomically(target, bytes, keep); !written)
        throw RemovalFileError(written.error());
}

// Backups and records repeat the contents of personal settings, so only the owner gets access.
void writePrivately(const QString& path, const QByteArray& bytes)
{
    if (const Result<void> written = files::writeAtomically(path, bytes, files::ownerOnly); !written)
        throw RemovalFileError(written.error());
}

void makeBackupFolder(const QString& folder)
{
    // mkpath also succeeds when the folder is already there, so the permissions are set again on
    // each removal and an existing folder is narrowed too.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerFolder))
        throw RemovalFileError(QStringLiteral("The backup folder %1 could not be made.").arg(folder));
}

QString stemFor(const QString& project, const QDateTime& now)
{
    // Colons in the time become dashes, 09:15:00 turning into 09-15-00, to keep them out of the
    // file name. The eight random hex digits keep two removals of one project in the same second
    // apart.
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).replace(u':', u'-');
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    return project + u'-' + stamp + u'-' + id;
}

// The rules of `removal` that `current` lacks, added to its allow list; how many.
int putBack(const Removal& removal, const QByteArray& current)
{
    const JsonLayout layout = layoutOf(current);
    const QStringList allow = AllowListText::rules(layout);
    // Only what the list lacks is added, each rule once. With A and B allowed now and B, C, C
    // removed earlier, only C goes in and the result is 1.
    QStringList missing;
    for (const QString& rule : removal.rules) {
        if (!allow.contains(rule) && !missing.contains(rule))
            missing.append(rule);
    }
    if (missing.isEmpty())
        return 0;
    const Result<QByteArray> edited = AllowListText::with(current, layout, missing);
    if (!edited)
        throw RemoveError(RemoveError::Reason::unreadable, edited.error());
    // The expected list is the present one followed by the missing rules, so the edit must append
    // them in this order to be accepted.
    checkEdit(*edited, allow + missing);
    writeSettings(removal.path, *edited);
    return int(missing.size());
}

// The whole earlier file where nothing is in its place; every rule of `removal` is back.
int bringBack(const Removal& removal, const QString& backupFolder)
{
    // The backup is the complete earlier file, so settings other than the allow list come back
    // with it.
    const std::optional<QByteArray> backup = files::readAll(backupFolder + u'/' + removal.backup, files::cap::settings);
    if (!backup)
        throw RemovalFileError(QStringLiteral("The backup copy %1 cannot be read.").arg(removal.backup));
    writeSettings(removal.path, *backup);
    return int(removal.rules.size());
}

QByteArray recordBytes(const Removal& removal)
{
    return QJsonDocument(removal.toJson()).toJson(QJsonDocument::Indented);
}

} // namespace

// what() carries the detail if there is one and otherwise the name of the reason; callers that
// need to tell cases apart have the reason itself.
RemoveError::RemoveError(Reason reason, const QString& detail)
    : std::runtime_error(detail.isEmpty() ? std::string(reasonText(reason)) : detail.toStdString()), m_reason(reason)
{
}

RemovalFileError::RemovalFileError(const QString& what) : std::runtime_error(what.toStdString())
{
}

// Reads what toJson writes; the keys must stay the same in both. A missing key yields an undefined
// value and fails its type test, and one rule that is not a string rejects the whole record.
std::optional<Removal> Removal::fromJson(const QJsonObject& object)
{
    const QJsonValue path = object.value(QStringLiteral("path"));
    const QJsonValue project = object.value(QStringLiteral("project"));
    const QJsonValue rules = object.value(QStringLiteral("rules"));
    const QJsonValue at = object.value(QStringLiteral("at"));
    const QJsonValue backup = object.value(QStringLiteral("backup"));
    const QJsonValue undone = object.value(QStringLiteral("undone"));
    if (!path.isString() || !project.isString() || !rules.isArray() || !at.isDouble() || !backup.isString()
        || !undone.isBool())
        return std::nullopt;
    Removal removal{path.toString(), project.toString(), {}, at.toDouble(), backup.toString(), undone.toBool()};
    for (const QJsonValue& rule : rules.toArray()) {
        if (!rule.isString())
            return std::nullopt;
        removal.rules.append(rule.toString());
    }
    return removal;
}

QJsonObject Removal::toJson() const
{
    return {{QStringLiteral("path"), path},
            {QStringLiteral("project"), project},
            {QStringLiteral("rules"), QJsonArray::fromStringList(rules)},
            {QStringLiteral("at"), at},
            {QStringLiteral("backup"), backup},
            {QStringLiteral("undone"), undone}};
}

QString backupDir()
{
    return locations::supportDir() + u'/' + locations::supportFileName(QStringLiteral("agent-rules-backup"), QString());
}

RemovedRules remove(const std::set<QString>& rules, const QString& path, const QString& backupFolder,
                    const QDateTime& now)
{
    if (!path.endsWith(localSettings))
        throw RemoveError(RemoveError::Reason::notLocal);
    const std::optional<QByteArray> before = readSettings(path);
    if (!before)
        throw RemoveError(RemoveError::Reason::unreadable);
    const JsonLayout layout = layoutOf(*before);
    QStringList removed;
    const QByteArray after = AllowListText::without(*before, layout, rules, removed);
    // Nothing matched, so it stops before a backup folder or file is made.
    if (removed.isEmpty())
        throw RemoveError(RemoveError::Reason::unchanged);
    // The expected result is worked out from the parsed list, apart from the text edit, so that
    // checkEdit compares two separate results.
    QStringList kept = AllowListText::rules(layout);
    kept.removeIf([&](const QString& rule) { return rules.contains(rule); });
    checkEdit(after, kept);

    makeBackupFolder(backupFolder);
    const QString project = QFileInfo(path.chopped(localSettings.size())).fileName();
    const QString stem = stemFor(project, now);
    // The backup must be written before the settings are touched: if it fails, the exception
    // leaves the settings as they were.
    writePrivately(backupFolder + u'/' + stem + QStringLiteral(".json"), *before);
    // Counted before the write, because the replacement no longer shares its file with the other
    // names.
    const int others = otherNames(path);
    writeSettings(path, after);

    // The time is kept in seconds with a fraction, 1500 ms being 1.5. The backup is stored as a
    // bare file name and looked up in the folder passed to undo.
    const Removal record{
        path, project, removed, double(now.toMSecsSinceEpoch()) / 1000.0, stem + QStringLiteral(".json"), false};
    // The rules are out either way; a record that cannot be written only means no undo from the list.
    (void)files::writeAtomically(backupFolder + u'/' + stem + recordSuffix, recordBytes(record), files::ownerOnly);
    return {int(removed.size()), others};
}

std::vector<Removal> removals(const QString& backupFolder)
{
    std::vector<Removal> found;
    const QStringList names = QDir(backupFolder).entryList({u'*' + recordSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const std::optional<QByteArray> bytes = files::readAll(backupFolder + u'/' + name, files::cap::settings);
        const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
        // An unreadable or broken record gives an empty object, which fromJson rejects, so it is
        // skipped without stopping the list.
        const std::optional<Removal> removal = Removal::fromJson(document.object());
        if (removal && !removal->undone)
            found.push_back(*removal);
    }
    // Newest first. The names were read in sorted order and the sort is stable, so equal times
    // stay ordered by name.
    std::stable_sort(found.begin(), found.end(), [](const Removal& a, const Removal& b) { return a.at > b.at; });
    return found;
}

int undo(const Removal& removal, const QString& backupFolder)
{
    const QFileInfo place(removal.path);
    // A folder, a dangling link or a file that cannot be read is the user's to look at, never replaced.
    const bool present = place.exists() || place.isSymLink();
    const std::optional<QByteArray> current = readSettings(removal.path);
    if (present && !current)
        throw RemoveError(RemoveError::Reason::unreadable,
                          QStringLiteral("%1 is there but is no file that can be read").arg(removal.path));
    // With no content here, nothing is at the path, as the check above has thrown otherwise; only
    // then may the whole backup be written.
    const int restored = current ? putBack(removal, *current) : bringBack(removal, backupFolder);
    Removal marked = removal;
    marked.undone = true;
    QString record = removal.backup;
    if (record.endsWith(QStringLiteral(".json")))
        record.chop(5);
    // Overwrites the record that remove made, "x.json" leading to "x.meta.json", so that removals
    // leaves it out from now on. If this throws, the rules are already back; another undo then
    // finds none missing, returns 0 and tries the record again.
    writePrivately(backupFolder + u'/' + record + recordSuffix, recordBytes(marked));
    return restored;
}

} // namespace tavrin::AgentRights
