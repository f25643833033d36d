/*
 * Reads a project's `.wibbelt` record as a JSON object and rewrites its `rorarodor` member while
 * the other members are carried over. A read runs from readObject through parseRecord to
 * decodeRorarodor. updateRorarodor takes the project lock, makes its checks, reads the record
 * again, lets the caller's function change the decoded loop and replaces the file. Refusals leave
 * as Failure with a kind, and a failed re-read or write leaves as FileError, while readRorarodor
 * and decodeRorarodor answer with an absent value instead.
 */
#include "portfolio-library/WibbeltFile.h"

#include "portfolio-library/Portfolio.h"

#include "common/AtomicFile.h"
#include "common/FileLock.h"
#include "common/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavrin {

namespace {

// `path` is the project folder, so the texts name the record themselves.
QString describe(wibbeltfile::FailureKind kind, const QString& path)
{
    using Kind = wibbeltfile::FailureKind;
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // without a text. Such a kind would get the null string below.
    switch (kind) {
    case Kind::missing:
        return QStringLiteral("No .wibbelt in ") + path
            + QStringLiteral(" — Tavrin does not know the project yet. Scan it in Tavrin first.");
    case Kind::unreadable:
        return QStringLiteral("The .wibbelt in ") + path
            + QStringLiteral(" is not a readable JSON object — nothing written.");
    case Kind::gitBusy:
        return QStringLiteral("A git operation is running in ") + path
            + QStringLiteral(" (rebase, merge or index.lock) — nothing written, try again in a moment.");
    case Kind::link:
        return QStringLiteral("The .wibbelt in ") + path
            + QStringLiteral(" is a link — it is neither read nor written, so that the file it names stays as it is.");
    case Kind::unreadableRorarodor:
        return QStringLiteral("The sharpening-loop block in ") + path
            + QStringLiteral("/.wibbelt is not readable (edited by hand or by a newer version) — nothing written, so "
                             "the history stays intact.");
    }
    return {};
}

// A record that is a link (a dangling one too) could name any file of the user's.
bool recordIsLink(const QString& project)
{
    return QFileInfo(WibbeltFile::url(project)).isSymLink();
}

bool recordExists(const QString& project)
{
    // exists() follows links, so a dangling link looks missing here. Callers therefore ask
    // recordIsLink first.
    return QFileInfo::exists(WibbeltFile::url(project));
}

} // namespace

// The base class is initialised before the members, so describe() still sees the whole path; it is
// moved into m_path only afterwards.
WibbeltFile::Failure::Failure(Kind kind, QString path)
    : std::runtime_error(describe(kind, path).toStdString()), m_kind(kind), m_path(std::move(path))
{
}

QString WibbeltFile::url(const QString& project)
{
    return project + QStringLiteral("/.wibbelt");
}

QJsonObject WibbeltFile::readObject(const QString& project)
{
    if (recordIsLink(project))
        throw Failure(Failure::Kind::link, project);
    if (!recordExists(project))
        throw Failure(Failure::Kind::missing, project);
    // The read is told to refuse links as well, because the entry can be replaced between the
    // check above and this call.
    const auto bytes = files::readAll(url(project), recordCap, files::Links::refuse);
    if (!bytes)
        throw Failure(Failure::Kind::unreadable, project);
    try {
        return parseRecord(*bytes);
    } catch (const json::DecodeError&) {
        throw Failure(Failure::Kind::unreadable, project);
    }
}

QJsonObject WibbeltFile::parseRecord(const QByteArray& bytes)
{
    // The parts are counted before the parse, so a record beyond recordParts is turned away before
    // a tree is built from it.
    json::requireParts(bytes, recordParts);
    return json::parseObject(bytes);
}

std::optional<Rorarodor> WibbeltFile::decodeRorarodor(const QJsonObject& record)
{
    const QJsonValue stored = record.value(QStringLiteral("rorarodor"));
    // A missing member reads as undefined, so it ends here just like a loop stored as null, text
    // or an array.
    if (!stored.isObject())
        return std::nullopt;
    try {
        return Rorarodor::fromJson(stored);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

std::optional<Rorarodor> WibbeltFile::readRorarodor(const QString& project)
{
    try {
        // Catching Failure is enough for a bad record: readObject has turned decode errors into
        // it, and decodeRorarodor handles its own.
        return decodeRorarodor(readObject(project));
    } catch (const Failure&) {
        return std::nullopt;
    }
}

QString WibbeltFile::resolvedGitDir(const QString& project)
{
    const QString candidate = project + QStringLiteral("/.git");
    const QFileInfo entry(candidate);
    // Without a `.git` entry the path is returned all the same; gitBusy then finds no marker below
    // it and answers false.
    if (!entry.exists() || entry.isDir())
        return candidate;
    const auto bytes = files::readAll(candidate, files::cap::projectFile);
    if (!bytes)
        return candidate;
    // Splitting at either character and skipping empty parts copes with CRLF line ends and leading
    // blank lines.
    const QStringList lines = QString::fromUtf8(*bytes).split(QRegularExpression(QStringLiteral("[\\r\\n]")),
                                                              Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.first().startsWith(QStringLiteral("gitdir:")))
        return candidate;
    // "gitdir:" has 7 characters. In /p/sub, the line "gitdir: ../.git/modules/a" leaves
    // "../.git/modules/a" after trimming, and the result is /p/.git/modules/a.
    QString target = lines.first().mid(7);
    while (!target.isEmpty() && (target.front() == QLatin1Char(' ') || target.front() == QLatin1Char('\t')))
        target.remove(0, 1);
    while (!target.isEmpty() && (target.back() == QLatin1Char(' ') || target.back() == QLatin1Char('\t')))
        target.chop(1);
    if (target.startsWith(QLatin1Char('/')))
        return target;
    // A relative target counts from the folder that holds the `.git` file, not from the process's
    // working directory.
    return QDir::cleanPath(project + QLatin1Char('/') + target);
}

bool WibbeltFile::gitBusy(const QString& project)
{
    const QString gitDir = resolvedGitDir(project);
    for (const char* marker :
         {"rebase-merge", "rebase-apply", "MERGE_HEAD", "CHERRY_PICK_HEAD", "REVERT_HEAD", "index.lock"}) {
        // exists() alone would overlook a marker that is a dangling link, so the entry itself is
        // looked at too.
        const QFileInfo entry(gitDir + QLatin1Char('/') + QLatin1String(marker));
        if (entry.exists() || entry.isSymLink())
            return true;
    }
    return false;
}

QJsonObject WibbeltFile::skeleton(const QString& project)
{
    // `is_repo` can be fixed as true: updateRorarodor keeps this object only when there is no
    // record and Portfolio::isRepo has agreed.
    return QJsonObject{
        {QStringLiteral("wibbelt_version"), 1},
        {QStringLiteral("project_path"), project},
        {QStringLiteral("git"),
         QJsonObject{{QStringLiteral("is_repo"), true}, {QStringLiteral("has_uncommitted_changes"), false}}},
        {QStringLiteral("scoring"), QJsonObject()},
    };
}

// `change` runs with the lock held and before the write, so if it throws, the file stays as it
// was. It gets a default-constructed loop when the record has none.
Rorarodor WibbeltFile::updateRorarodor(const QString& project, bool create,
                                       const std::function<void(Rorarodor&)>& change)
{
    // The application's scanner takes the same lock, so neither program overwrites the other's change.
    ProjectLock lock(project);
    if (recordIsLink(project))
        throw Failure(Failure::Kind::link, project);
    const bool exists = recordExists(project);
    if (exists)
        readObject(project); // throws unreadable before anything else is looked at
    else if (!create || !Portfolio::isRepo(project))
        throw Failure(Failure::Kind::missing, project);
    // This comes after the record checks, so a missing or unreadable record is reported as such
    // even while git is busy.
    if (gitBusy(project))
        throw Failure(Failure::Kind::gitBusy, project);

    QJsonObject base = skeleton(project);
    if (exists) {
        const auto bytes = files::readAll(url(project), recordCap, files::Links::refuse);
        // readObject could read the file a moment ago, so a failure here is reported as a platform
        // failure, not as an unreadable record.
        if (!bytes)
            throw FileError(QStringLiteral("Cannot read %1").arg(url(project)));
        try {
            base = parseRecord(*bytes);
        } catch (const json::DecodeError&) {
            throw Failure(Failure::Kind::unreadable, project);
        }
    }

    Rorarodor loop;
    // Unlike decodeRorarodor, a loop that is present but not decodable must not count as absent:
    // the insert below would replace its history with a fresh loop. A stored null is refused too.
    if (base.contains(QStringLiteral("rorarodor"))) {
        const QJsonValue stored = base.value(QStringLiteral("rorarodor"));
        try {
            // Thrown only to reach the catch below, so a wrong type and a failed decode end in the
            // same Failure.
            if (!stored.isObject())
                throw json::DecodeError(QStringLiteral("rorarodor: expected an object"));
            loop = Rorarodor::fromJson(stored);
        } catch (const json::DecodeError&) {
            throw Failure(Failure::Kind::unreadableRorarodor, project);
        }
    }
    change(loop);
    base.insert(QStringLiteral("rorarodor"), loop.toJson());
    if (const auto written = files::writeAtomically(url(project), json::prettySorted(base)); !written)
        throw FileError(written.error());
    return loop;
}

} // namespace tavrin
