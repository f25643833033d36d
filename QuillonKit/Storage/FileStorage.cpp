/*
 * Routes each record by its key, either to the credential store or to a file in the kit's folder.
 * The three public calls take the mutex once and hold it for the whole operation, including any
 * wait for the credential store. The private helpers count on that and must not lock it again,
 * since std::mutex is not recursive. The constructor throws unless the folder is there.
 */
#include "QuillonKit/Storage/FileStorage.h"

#include "QuillonKit/KitStateLog.h"
#include "QuillonKit/Storage/KitCredentials.h"
#include "QuillonKit/Storage/KitStorageError.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Locations.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace tavrin::quillon {

namespace {

bool keepsCharacter(QStringView grapheme)
{
    if (grapheme == u"." || grapheme == u"-" || grapheme == u"_")
        return true;
    // The first code point decides for the whole grapheme, so an "e" followed by a combining
    // accent is kept with its accent.
    const char32_t first = grapheme.toUcs4().value(0);
    return QChar::isLetterOrNumber(first);
}

bool existsAsEntry(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; the second test makes such a link
    // count as an entry too.
    return info.exists() || info.isSymLink();
}

} // namespace

FileStorage::FileStorage(const std::optional<QString>& directory, std::shared_ptr<KitCredentials> credentials)
    : m_directory(directory.value_or(defaultDirectory())), m_credentials(std::move(credentials))
{
    if (m_directory.isEmpty() || !locations::ensureDir(m_directory) || !QFileInfo(m_directory).isDir())
        throw KitStorageError(QStringLiteral("The kit's folder %1 cannot be created.").arg(m_directory));
}

QString FileStorage::defaultDirectory()
{
    return locations::supportDir() + QStringLiteral("/QuillonKit");
}

QString FileStorage::fileName(const QString& key)
{
    return sanitised(key) + QStringLiteral(".json");
}

QString FileStorage::sanitised(const QString& key)
{
    QString name;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, key);
    qsizetype start = 0;
    // For "a/b" the boundaries are 1, 2 and 3, which gives the slices "a", "/" and "b" and the
    // name "a_b". The finder returns -1 past the end.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView grapheme = QStringView(key).mid(start, end - start);
        if (keepsCharacter(grapheme))
            name += grapheme;
        else
            name += u'_';
        start = end;
    }
    return name;
}

bool FileStorage::isSecretKey(const QString& key)
{
    return key.startsWith(QStringLiteral("auth.")) || key.startsWith(QStringLiteral("saved_code."));
}

QString FileStorage::filePath(const QString& key) const
{
    return m_directory + u'/' + fileName(key);
}

std::optional<QByteArray> FileStorage::readFile(const QString& path) const
{
    const files::BoundedRead read = files::readBounded(path, files::cap::record, files::Links::refuse);
    // A missing file means no record; having no bytes for another reason is an error, so callers
    // can tell the two apart.
    if (read.missing())
        return std::nullopt;
    if (!read.bytes)
        throw KitStorageError(read.refusal);
    return read.bytes;
}

void FileStorage::removeFile(const QString& path) const
{
    // QFile::remove fails on a missing file, so the entry is looked for first and removing an
    // absent key succeeds.
    if (existsAsEntry(path) && !QFile::remove(path))
        throw KitStorageError(QStringLiteral("%1 cannot be removed.").arg(path));
}

std::optional<QByteArray> FileStorage::readSecret(const QString& key)
{
    // The credential store wins: a file is looked at only when the store has no item for the key.
    if (std::optional<QByteArray> secret = m_credentials->read(key))
        return secret;
    // A record an earlier version kept as a file moves to the credential store.
    const QString path = filePath(key);
    std::optional<QByteArray> left = readFile(path);
    if (!left)
        return std::nullopt;
    // Written before the file is removed, so a failed write leaves the file for the next read to
    // try again. If the removal fails, this read throws, but the next one finds the secret in the
    // store.
    m_credentials->write(key, *left);
    removeFile(path);
    qCInfo(lcKitState) << "Moved the record" << fileName(key) << "into the keychain";
    return left;
}

std::optional<QByteArray> FileStorage::getData(const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (isSecretKey(key))
        return readSecret(key);
    return readFile(filePath(key));
}

void FileStorage::setData(const QByteArray& data, const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (isSecretKey(key)) {
        m_credentials->write(key, data);
        return;
    }
    // The folder is not made again: a folder removed under the kit is a failure to report.
    if (!QFileInfo(m_directory).isDir())
        throw KitStorageError(QStringLiteral("The kit's folder %1 is gone.").arg(m_directory));
    const Result<void> written = files::writeAtomically(filePath(key), data, files::ownerOnly);
    if (!written)
        throw KitStorageError(written.error());
}

void FileStorage::removeData(const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (isSecretKey(key))
        m_credentials->remove(key);
    // Runs for secret keys as well. A file left behind would be moved into the credential store by
    // the next read, and the removed secret would be back.
    removeFile(filePath(key));
}

} // namespace tavrin::quillon
