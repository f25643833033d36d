/*
 * Finds old agent session logs and large, quiet temp folders and makes an offer of each find that
 * is big enough. For logs, walkLogs gathers files older than a cutoff below one root, and
 * transcripts makes at most one offer per root. For temp folders, tempFolders lists the user's
 * own, drops those of open sessions, measures the rest and then checks for processes and recent
 * changes. Open sessions are recognised in both by their encoded folder name.
 */
#include "Tavrin/DevSpace/SessionLogOffers.h"

#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/ProjectOffers.h"
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "common/Formatters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tavrin::SessionLogOffers {

namespace {

constexpr qint64 oldSeconds = qint64(oldDays) * 86'400;
constexpr qint64 smallestTempFolder = 200'000'000;
// Three days in seconds: a temp folder changed more recently is not offered.
constexpr qint64 quietSeconds = 259'200;

// lstat looks at the entry itself, so a link to a folder is refused even when the user owns both.
bool ownedFolder(const QString& path, uint uid)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == uid;
}

// Counts the space taken on disk, not the file's length: st_blocks is in units of 512 bytes, so 8
// blocks are 4096 bytes. A file that has gone counts as 0.
qint64 allocated(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : 0;
}

// The skipped names apply at every depth, to files and folders alike. Linked folders are not
// entered, which keeps the walk inside the root and free of loops.
void walkLogs(const QString& folder, const QSet<QString>& skipping, const QDateTime& cutoff, OldLogs& found)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String("memory") || skipping.contains(name))
            continue;
        if (entry.isDir() && !entry.isSymLink()) {
            walkLogs(entry.filePath(), skipping, cutoff, found);
            continue;
        }
        if (entry.suffix() != QLatin1String("jsonl") || !entry.isFile() || entry.isSymLink())
            continue;
        const QDateTime changed = entry.lastModified().toUTC();
        if (changed.isValid() && changed < cutoff) {
            found.files.append(entry.filePath());
            found.bytes += allocated(entry.filePath());
        }
    }
}

DiskOffer logOffer(const QString& root, const QString& title, const OldLogs& logs, const QString& tail)
{
    DiskOffer offer = DiskOffer::made(DiskOffer::Kind::transcripts, root, title,
                                      QString::number(logs.files.size()) + QStringLiteral(" logs older than 30 days")
                                          + QStringLiteral(" \u00B7 these sessions can no longer be resumed, their "
                                                           "history is gone")
                                          + tail,
                                      logs.bytes, DevSpace::Tier::wahrscheinlich, QStringLiteral("agenten"));
    // The offer carries the exact files found, since the root also holds newer logs and skipped
    // folders.
    offer.files = logs.files;
    return offer;
}

} // namespace

// The cleaned path has no closing slash, which the joins with "/" and the prefix test in
// scratchOfOpenSession rely on.
QString tempRoot()
{
    return QDir::cleanPath(QDir::tempPath());
}

OldLogs oldTranscripts(const QString& root, const QSet<QString>& skipping, const QDateTime& cutoff)
{
    OldLogs found;
    walkLogs(root, skipping, cutoff, found);
    return found;
}

std::vector<DiskOffer> transcripts(const QSet<QString>& openSessions, const QString& home, const QDateTime& now)
{
    const QDateTime cutoff = now.addSecs(-oldSeconds);
    QSet<QString> open;
    // Log folders carry the encoded form of a session's folder, so the open ones must be encoded
    // before names can be compared.
    for (const QString& folder : openSessions)
        open.insert(ClaudeActivity::encodedDirName(folder));
    std::vector<DiskOffer> offers;
    const QString claude = home + QStringLiteral("/.claude/projects");
    // The limit is on the bytes, not on the number of logs; many tiny logs alone make no offer.
    if (const OldLogs logs = oldTranscripts(claude, open, cutoff); logs.bytes >= smallestLogs)
        offers.push_back(logOffer(claude, QStringLiteral("Claude Code: Old Session Logs"), logs,
                                  QStringLiteral(" \u00B7 Tavrin keeps its token totals")));
    const QString codex = home + QStringLiteral("/.codex/sessions");
    // No session names are passed for this root, so the age of a log decides.
    if (const OldLogs logs = oldTranscripts(codex, {}, cutoff); logs.bytes >= smallestLogs)
        offers.push_back(logOffer(codex, QStringLiteral("Codex: Old Session Logs"), logs, {}));
    return offers;
}

QStringList tempFolderPaths(const QString& root, uint uid)
{
    const QString scratch = QStringLiteral("claude-") + QString::number(uid);
    QStringList taken;
    for (const QString& name :
         QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = root + u'/' + name;
        if (!ownedFolder(path, uid))
            continue;
        if (name != scratch) {
            taken.append(path);
            continue;
        }
        // The user's scratch folder is not taken as a whole but opened two levels down, so for uid
        // 1000 the result holds paths such as "/tmp/claude-1000/project/entry". One session's
        // entries can then be judged apart from another's.
        for (const QString& project : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString projectPath = path + u'/' + project;
            if (!ownedFolder(projectPath, uid))
                continue;
            for (const QString& entry :
                 QDir(projectPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                if (ownedFolder(projectPath + u'/' + entry, uid))
                    taken.append(projectPath + u'/' + entry);
        }
    }
    taken.sort();
    return taken;
}

bool scratchOfOpenSession(const QString& path, const QSet<QString>& openSessions, uint uid, const QString& root)
{
    const QString prefix = root + QStringLiteral("/claude-") + QString::number(uid) + u'/';
    if (!path.startsWith(prefix))
        return false;
    // The first part after the prefix is the encoded project folder:
    // "/tmp/claude-1000/project/entry" is compared by "project". Every entry below an open
    // session's project is therefore held back.
    const QStringList parts = path.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    return std::any_of(openSessions.begin(), openSessions.end(), [&parts](const QString& folder) {
        return ClaudeActivity::encodedDirName(folder) == parts.front();
    });
}

// When the file system cannot be asked the answer is false, so the offer does not promise that a
// restart clears the folder.
bool clearedOnRestart(const QString& folder)
{
    struct statfs system {};
    return ::statfs(QFile::encodeName(folder).constData(), &system) == 0 && system.f_type == TMPFS_MAGIC;
}

QString tempFolderDetail(const QDateTime& changed, const QDateTime& now, bool clearedByRestart)
{
    return QStringLiteral("temp folder \u00B7 last change ") + formatters::relativeNamed(changed, now)
        + QStringLiteral(" \u00B7 nothing has it open")
        + (clearedByRestart ? QStringLiteral(" \u00B7 a restart removes it too") : QString());
}

std::vector<DiskOffer> tempFolders(const std::vector<ProcessFacts::OpenFolder>& processes,
                                   const QSet<QString>& openSessions, const QDateTime& now, std::stop_token stop)
{
    const uint uid = ::getuid();
    QStringList paths;
    for (const QString& path : tempFolderPaths(tempRoot(), uid))
        if (!scratchOfOpenSession(path, openSessions, uid, tempRoot()))
            paths.append(path);
    const QHash<QString, qint64> sizes = DiskUsage::sizes(paths, stop);
    const bool restartClears = clearedOnRestart(tempRoot());
    std::vector<DiskOffer> offers;
    for (const QString& path : paths) {
        const qint64 bytes = sizes.value(path, 0);
        // The cheap tests come first; the walk for the newest change, up to 20,000 entries, runs
        // only for folders that are large and have no process working in them. A folder without a
        // measured size counts as 0 and is dropped.
        if (bytes < smallestTempFolder || ProcessFacts::processInside(path, processes))
            continue;
        const std::optional<QDateTime> changed = ProjectOffers::newestChange(path, 20'000);
        // A change two days ago is 172,800 s, below the 259,200 s needed, so the folder is passed
        // over. So is one that vanished meanwhile.
        if (!changed || changed->secsTo(now) < quietSeconds)
            continue;
        // The full path is the key, while the title drops the leading slash: "/tmp/x" is shown as
        // "tmp/x".
        offers.push_back(DiskOffer::made(DiskOffer::Kind::tempFolder, path, path.mid(1),
                                         tempFolderDetail(*changed, now, restartClears), bytes,
                                         DevSpace::Tier::wahrscheinlich, QStringLiteral("system")));
    }
    return offers;
}

} // namespace tavrin::SessionLogOffers
