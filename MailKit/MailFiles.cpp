#include "MailKit/MailFiles.h"

#include "common/AtomicFile.h"

#include <QFileInfo>

namespace tavrin::mail::files {

std::optional<QByteArray> readMailFile(const QString& path)
{
    return tavrin::files::readAll(path);
}

Result<void> writeMailFile(const QString& path, const QByteArray& data, bool readable)
{
    if (!readable && QFileInfo::exists(path)) {
        const auto replaced = tavrin::files::replaceUnreadable(path, data, tavrin::files::ownerOnly);
        return replaced ? Result<void>::success() : Result<void>::failure(replaced.error());
    }
    return tavrin::files::writeAtomically(path, data, tavrin::files::ownerOnly);
}

} // namespace tavrin::mail::files
