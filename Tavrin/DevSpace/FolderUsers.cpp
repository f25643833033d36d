#include "Tavrin/DevSpace/FolderUsers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

namespace tavrin::FolderUsers {

namespace {

const QString proc = QStringLiteral("/proc");

// A link's target as the kernel wrote it, bytes kept; empty when it cannot be read.
QByteArray linkTarget(const QString& link)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return {};
    target.truncate(length);
    return target;
}

QString commandOf(const QString& folder)
{
    QFile comm(folder + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.read(64)).trimmed() : QString();
}

// A file the kernel names: an absolute path, not "socket:[…]", "pipe:[…]" or "anon_inode:…".
bool namesAFile(const QByteArray& target)
{
    return target.startsWith('/');
}

void addOpenFiles(const QString& folder, qint32 pid, const QString& command, std::vector<User>& users)
{
    const QString fds = folder + QStringLiteral("/fd");
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray target = linkTarget(fds + u'/' + fd);
        if (namesAFile(target))
            users.push_back({pid, command, Use::openFile, QFile::decodeName(target)});
    }
}

void addMappedFiles(const QString& folder, qint32 pid, const QString& command, std::vector<User>& users)
{
    QFile maps(folder + QStringLiteral("/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    for (const QByteArray& file : mappedFiles(maps.readAll()))
        users.push_back({pid, command, Use::mappedFile, QFile::decodeName(file)});
}

bool inside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

QString shownCommand(const QString& command)
{
    return command == QLatin1String("disclaimer") ? QStringLiteral("Claude") : command;
}

QString reasonOf(const User& user)
{
    const QString name = shownCommand(user.command);
    switch (user.use) {
    case Use::workingFolder:
        return name + QStringLiteral(" is running in it");
    case Use::openFile:
        return name + QStringLiteral(" has a file in it open");
    case Use::mappedFile:
        return name + QStringLiteral(" has a file in it loaded");
    }
    return name;
}

} // namespace

std::vector<QByteArray> mappedFiles(const QByteArray& maps)
{
    std::vector<QByteArray> files;
    QSet<QByteArray> seen;
    for (const QByteArray& line : maps.split('\n')) {
        // start-end perms offset dev inode, then the path after the padding.
        qsizetype at = 0;
        for (int field = 0; field < 5 && at >= 0; ++field) {
            at = line.indexOf(' ', at);
            if (at >= 0)
                while (at < line.size() && line.at(at) == ' ')
                    ++at;
        }
        if (at < 0 || at >= line.size() || line.at(at) != '/')
            continue;
        // The kernel writes a line feed in a name as \012 and nothing else escaped.
        QByteArray path = line.mid(at);
        path.replace("\\012", "\n");
        if (!seen.contains(path)) {
            seen.insert(path);
            files.push_back(path);
        }
    }
    return files;
}

std::optional<std::vector<User>> read(qint32 ownPid, Depth depth, std::stop_token stop)
{
    if (!QFileInfo(proc + QStringLiteral("/self/cwd")).isSymLink())
        return std::nullopt;
    const uint uid = ::getuid();
    std::vector<User> users;
    for (const QString& name : QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (stop.stop_requested())
            break;
        bool number = false;
        const qint32 pid = name.toInt(&number);
        const QString folder = proc + u'/' + name;
        if (!number || pid == ownPid || QFileInfo(folder).ownerId() != uid)
            continue;
        const QString command = commandOf(folder);
        const QByteArray cwd = linkTarget(folder + QStringLiteral("/cwd"));
        if (namesAFile(cwd))
            users.push_back({pid, command, Use::workingFolder, QFile::decodeName(cwd)});
        if (depth == Depth::everything) {
            addOpenFiles(folder, pid, command, users);
            addMappedFiles(folder, pid, command, users);
        }
    }
    return users;
}

std::optional<QString> reasonFor(const QString& folder, const std::vector<User>& users)
{
    const QString given = QDir::cleanPath(folder);
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    for (const User& user : users)
        if (inside(user.path, given) || (!resolved.isEmpty() && inside(user.path, resolved)))
            return reasonOf(user);
    return std::nullopt;
}

std::optional<QString> inUse(const QString& folder, std::stop_token stop)
{
    const std::optional<std::vector<User>> users =
        read(qint32(QCoreApplication::applicationPid()), Depth::everything, stop);
    if (!users)
        return QStringLiteral("could not check what is using it");
    return reasonFor(folder, *users);
}

} // namespace tavrin::FolderUsers
