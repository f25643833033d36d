#include "common/AtomicFile.h"

#include "common/Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavrin::files {

WriteResult writeAtomically(const QString& path, const QByteArray& data,
                            std::optional<QFileDevice::Permissions> permissions)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("cannot create folder %1").arg(folder)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    if (permissions && !file.setPermissions(*permissions))
        return {false, QStringLiteral("cannot set permissions of %1").arg(path)};
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return {false, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    }
    if (!file.commit())
        return {false, QStringLiteral("cannot replace %1: %2").arg(path, file.errorString())};
    return {true, {}};
}

std::optional<QString> copyAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::copy(path, target))
        return std::nullopt;
    return target;
}

std::optional<QByteArray> readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace tavrin::files
