#include "common/AtomicFile.h"

#include "common/CommonLog.h"
#include "common/Dates.h"
#include "common/GuardedWriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavrin::files {

Result<void> writeAtomically(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions)
{
    using Outcome = Result<void>;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Outcome::failure(QStringLiteral("cannot create folder %1").arg(folder));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    if (permissions && !file.setPermissions(*permissions))
        return Outcome::failure(QStringLiteral("cannot set permissions of %1").arg(path));
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return Outcome::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    if (!file.commit())
        return Outcome::failure(QStringLiteral("cannot replace %1: %2").arg(path, file.errorString()));
    return Outcome::success();
}

namespace {

// The copy's name without its number, and what follows the number.
std::pair<QString, QString> asideName(const QString& path, AsideStamp stamp, const QDateTime& at)
{
    const QString seconds = QString::number(at.toSecsSinceEpoch());
    if (stamp == AsideStamp::brokenJson) {
        const QFileInfo file(path);
        return {file.dir().filePath(file.completeBaseName() + QStringLiteral(".broken-") + seconds),
                QStringLiteral(".json")};
    }
    const QString text = stamp == AsideStamp::unixSeconds ? seconds : at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return {path + QStringLiteral(".unreadable-") + text, QString()};
}

// What the names of earlier copies look like.
QString asidePattern(const QFileInfo& file, AsideStamp stamp)
{
    if (stamp == AsideStamp::brokenJson)
        return file.completeBaseName() + QStringLiteral(".broken-*.json");
    return file.fileName() + QStringLiteral(".unreadable-*");
}

} // namespace

Result<QString> copyAside(const QString& path, AsideStamp stamp, const QDateTime& at)
{
    if (!QFileInfo::exists(path))
        return Result<QString>::failure(QStringLiteral("%1 does not exist").arg(path));
    const auto [base, suffix] = asideName(path, stamp, at);
    QString target = base + suffix;
    // A dangling link is a name in use too.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n) + suffix;
    QFile source(path);
    if (!source.copy(target))
        return Result<QString>::failure(
            QStringLiteral("cannot copy %1 to %2: %3").arg(path, target, source.errorString()));
    return Result<QString>::success(target);
}

Result<QString> copyAsideOnce(const QString& path, AsideStamp stamp, const QDateTime& at)
{
    const auto bytes = readAll(path, cap::record);
    if (bytes) {
        const QFileInfo file(path);
        const QDir folder = file.absoluteDir();
        const QStringList copies = folder.entryList({asidePattern(file, stamp)}, QDir::Files, QDir::Name);
        for (const QString& name : copies) {
            const QString copy = folder.filePath(name);
            if (QFileInfo(copy).size() == bytes->size() && readAll(copy, cap::record) == bytes)
                return Result<QString>::success(copy);
        }
    }
    return copyAside(path, stamp, at);
}

Result<QString> replaceUnreadable(const QString& path, const QByteArray& data,
                                  std::optional<QFileDevice::Permissions> permissions, AsideStamp stamp,
                                  const QDateTime& at)
{
    const auto copy = copyAsideOnce(path, stamp, at);
    if (!copy) {
        const auto refusal = GuardedWriteError::copyAsideFailed(path, copy.error());
        qCCritical(lcCommon).noquote() << QString::fromUtf8(refusal.what());
        throw refusal;
    }
    qCWarning(lcCommon).noquote() << QStringLiteral("%1 was unreadable, copied aside to %2").arg(path, *copy);
    if (const auto written = writeAtomically(path, data, permissions); !written) {
        qCCritical(lcCommon).noquote() << QStringLiteral("%1 not replaced: %2").arg(path, written.error());
        return Result<QString>::failure(written.error());
    }
    return copy;
}

} // namespace tavrin::files
