#include "Tavrin/Hygiene/AgentRuleRemoval.h"

#include "common/AtomicFile.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

namespace tavrin::AgentRights {

namespace {

const QString localSettings = QStringLiteral("/.claude/settings.local.json");
const QString recordSuffix = QStringLiteral(".meta.json");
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

QJsonObject settingsObject(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw RemoveError(RemoveError::Reason::unreadable);
    return document.object();
}

QStringList allowOf(const QJsonObject& settings)
{
    QStringList allow;
    for (const QJsonValue& entry :
         settings.value(QStringLiteral("permissions")).toObject()[QStringLiteral("allow")].toArray()) {
        if (!entry.isString())
            return {};
        allow.append(entry.toString());
    }
    return allow;
}

// The document with its allow list replaced: sorted keys, indented, one line feed at the end.
QByteArray withAllow(QJsonObject settings, const QStringList& allow)
{
    QJsonObject permissions = settings.value(QStringLiteral("permissions")).toObject();
    permissions.insert(QStringLiteral("allow"), QJsonArray::fromStringList(allow));
    settings.insert(QStringLiteral("permissions"), permissions);
    QByteArray bytes = QJsonDocument(settings).toJson(QJsonDocument::Indented);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// A settings file is replaced where it really lies, keeping its permissions; a link stays a link.
void writeSettings(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    const std::optional<QFileDevice::Permissions> keep = info.exists() ? std::optional(QFile::permissions(target))
                                                                       : std::nullopt;
    if (const Result<void> written = files::writeAtomically(target, bytes, keep); !written)
        throw RemovalFileError(written.error());
}

void writePrivately(const QString& path, const QByteArray& bytes)
{
    if (const Result<void> written = files::writeAtomically(path, bytes, files::ownerOnly); !written)
        throw RemovalFileError(written.error());
}

void makeBackupFolder(const QString& folder)
{
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerFolder))
        throw RemovalFileError(QStringLiteral("The backup folder %1 could not be made.").arg(folder));
}

QString stemFor(const QString& project, const QDateTime& now)
{
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).replace(u':', u'-');
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    return project + u'-' + stamp + u'-' + id;
}

QByteArray recordBytes(const Removal& removal)
{
    return QJsonDocument(removal.toJson()).toJson(QJsonDocument::Indented);
}

} // namespace

RemoveError::RemoveError(Reason reason) : std::runtime_error(reasonText(reason)), m_reason(reason)
{
}

RemovalFileError::RemovalFileError(const QString& what) : std::runtime_error(what.toStdString())
{
}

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

int remove(const std::set<QString>& rules, const QString& path, const QString& backupFolder, const QDateTime& now)
{
    if (!path.endsWith(localSettings))
        throw RemoveError(RemoveError::Reason::notLocal);
    const std::optional<QByteArray> before = files::readAll(path, files::cap::settings);
    if (!before)
        throw RemoveError(RemoveError::Reason::unreadable);
    const QJsonObject settings = settingsObject(*before);
    const QStringList allow = allowOf(settings);
    QStringList kept;
    QStringList removed;
    for (const QString& rule : allow)
        (rules.contains(rule) ? removed : kept).append(rule);
    if (removed.isEmpty())
        throw RemoveError(RemoveError::Reason::unchanged);

    makeBackupFolder(backupFolder);
    const QString project = QFileInfo(path.chopped(localSettings.size())).fileName();
    const QString stem = stemFor(project, now);
    writePrivately(backupFolder + u'/' + stem + QStringLiteral(".json"), *before);
    writeSettings(path, withAllow(settings, kept));

    const Removal record{
        path, project, removed, double(now.toMSecsSinceEpoch()) / 1000.0, stem + QStringLiteral(".json"), false};
    // The rules are out either way; a record that cannot be written only means no undo from the list.
    (void)files::writeAtomically(backupFolder + u'/' + stem + recordSuffix, recordBytes(record), files::ownerOnly);
    return int(removed.size());
}

std::vector<Removal> removals(const QString& backupFolder)
{
    std::vector<Removal> found;
    const QStringList names = QDir(backupFolder).entryList({u'*' + recordSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const std::optional<QByteArray> bytes = files::readAll(backupFolder + u'/' + name, files::cap::settings);
        const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
        const std::optional<Removal> removal = Removal::fromJson(document.object());
        if (removal && !removal->undone)
            found.push_back(*removal);
    }
    std::stable_sort(found.begin(), found.end(), [](const Removal& a, const Removal& b) { return a.at > b.at; });
    return found;
}

int undo(const Removal& removal, const QString& backupFolder)
{
    int restored = 0;
    const bool present = QFileInfo(removal.path).isFile();
    const std::optional<QByteArray> current = files::readAll(removal.path, files::cap::settings);
    // A file that is there but cannot be read is the user's to look at, never replaced.
    if (present && !current)
        throw RemoveError(RemoveError::Reason::unreadable);
    if (current) {
        const QJsonObject settings = settingsObject(*current);
        QStringList allow = allowOf(settings);
        for (const QString& rule : removal.rules) {
            if (!allow.contains(rule)) {
                allow.append(rule);
                ++restored;
            }
        }
        writeSettings(removal.path, withAllow(settings, allow));
    } else {
        const std::optional<QByteArray> backup = files::readAll(backupFolder + u'/' + removal.backup,
                                                                files::cap::settings);
        if (!backup)
            throw RemovalFileError(QStringLiteral("The backup copy %1 cannot be read.").arg(removal.backup));
        writeSettings(removal.path, *backup);
        restored = int(removal.rules.size());
    }
    Removal marked = removal;
    marked.undone = true;
    QString record = removal.backup;
    if (record.endsWith(QStringLiteral(".json")))
        record.chop(5);
    writePrivately(backupFolder + u'/' + record + recordSuffix, recordBytes(marked));
    return restored;
}

} // namespace tavrin::AgentRights
