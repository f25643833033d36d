#include "MailKit/MailActionLog.h"

#include "MailKit/MailFileError.h"
#include "common/AtomicFile.h"
#include "common/FileDescriptor.h"
#include "common/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace tavrin::mail {

QList<MailActionEntry> MailActionLog::entries() const
{
    const auto bytes = tavrin::files::readAll(m_path);
    if (!bytes)
        return {};
    QStringList order;
    QHash<QString, MailActionEntry> latest;
    for (const QByteArray& line : bytes->split('\n')) {
        if (line.isEmpty())
            continue;
        try {
            MailActionEntry entry = MailActionEntry::fromJson(json::parseObject(line));
            if (!latest.contains(entry.id))
                order.append(entry.id);
            latest.insert(entry.id, std::move(entry));
        } catch (const json::DecodeError&) {
            continue; // a line that does not read is left out
        }
    }
    QList<MailActionEntry> result;
    for (auto id = order.crbegin(); id != order.crend(); ++id)
        result.append(latest.value(*id));
    return result;
}

void MailActionLog::append(const MailActionEntry& entry) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw MailFileError(QStringLiteral("Could not create the folder %1.").arg(folder));
    const QByteArray line = json::compact(entry.toJson()) + '\n';
    const QByteArray path = QFile::encodeName(m_path);
    const FileDescriptor file(::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (!file.isOpen())
        throw MailFileError(QStringLiteral("Could not open the mail action log %1: %2")
                                .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    const ssize_t written = ::write(file.get(), line.constData(), static_cast<size_t>(line.size()));
    if (written != line.size())
        throw MailFileError(QStringLiteral("Could not write the mail action log %1: %2")
                                .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace tavrin::mail
