/*
 * Reads and writes files for an agent within one folder. Both operations expand a leading "~",
 * have the path resolved beneath the folder into a descriptor, and then do the file work through a
 * path built from that descriptor, so that the work stays with what was resolved. Failures come
 * back as Result texts holding the path as the caller gave it, not the expanded one.
 */
#include "Tavrin/AI/ACPFence.h"

#include "common/AtomicFile.h"
#include "common/BeneathRoot.h"
#include "common/BoundedRead.h"
#include "common/Locations.h"
#include "common/Utf8.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace tavrin::ACPFence {

namespace {

QString outside(const QString& path, const QString& folder)
{
    return QStringLiteral("%1 lies outside %2").arg(path, folder);
}

// What the kernel said, or that the path leads out of the folder.
QString whyNotOpened(const QString& path, const QString& folder, int error)
{
    // EXDEV means that resolution would leave the folder, ELOOP that a link was refused or links
    // nest too deeply.
    if (error == EXDEV || error == ELOOP)
        return outside(path, folder);
    return QStringLiteral("%1 cannot be read: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

QString expanded(const QString& path)
{
    // With the home folder /home/u, "~/a.txt" becomes "/home/u/a.txt" and "~" becomes "/home/u",
    // while "~x/a.txt" stays as it is.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return locations::homeDir() + path.mid(1);
    return path;
}

Result<QString> read(const QString& folder, const QString& path)
{
    const QString wanted = expanded(path);
    // O_PATH only pins the file and grants no reading, so the content is opened afterwards through
    // beneath::pathIn.
    const FileDescriptor file = beneath::open(folder, wanted, O_PATH);
    if (!file.isOpen())
        return Result<QString>::failure(whyNotOpened(path, folder, errno));
    // Read through the descriptor: the bounded reader's rules, on the very file resolved.
    const files::BoundedRead got = files::readBounded(beneath::pathIn(file), files::cap::projectFile);
    if (!got.bytes)
        return Result<QString>::failure(
            QStringLiteral("%1 is not read: %2")
                .arg(path,
                     got.refusal.isEmpty() ? QStringLiteral("it is missing") : QStringLiteral("not a readable file")));
    const std::optional<QString> text = utf8::decode(*got.bytes);
    if (!text)
        return Result<QString>::failure(QStringLiteral("%1 is not read: it is not UTF-8 text").arg(path));
    return Result<QString>::success(*text);
}

Result<void> write(const QString& root, const QString& path, const QByteArray& content)
{
    const QString wanted = expanded(path);
    const QString name = QFileInfo(wanted).fileName();
    // This has to come before folderFor, which makes missing folders: a path outside the root must
    // leave nothing behind. "a/" has an empty file name and is refused too.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || !beneath::holds(root, wanted))
        return Result<void>::failure(outside(path, root));
    const FileDescriptor folder = beneath::folderFor(root, wanted);
    if (!folder.isOpen())
        return Result<void>::failure(QStringLiteral("the folder of %1 cannot be made: %2")
                                         .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const QString through = beneath::pathIn(folder, name);
    const Result<void> written = files::writeAtomically(through, content);
    // The error may name the descriptor's path, which means nothing to the reader, so the
    // requested path is put in its place.
    if (!written)
        return Result<void>::failure(QString(written.error()).replace(through, path));
    return written;
}

} // namespace tavrin::ACPFence
