/*
 * Only probes for a free key and writes there, so the original record stays as it is; a
 * std::exception from either step becomes a logged nullopt.
 */
#include "QuillonKit/Storage/StorageAside.h"

#include "QuillonKit/KitStateLog.h"

namespace tavrin::quillon {

std::optional<QString> keepAside(QVNStorage& storage, const QString& key, const QByteArray& bytes, const QDateTime& at)
{
    const QString stem = key + QStringLiteral(".unreadable-") + at.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    try {
        QString aside = stem;
        // The first try carries no number, so a second record kept within the same second ends in
        // "-2".
        for (int n = 2; storage.getData(aside); ++n)
            aside = stem + u'-' + QString::number(n);
        storage.setData(bytes, aside);
        qCWarning(lcKitState).noquote() << "The unreadable record" << key << "is kept as" << aside;
        return aside;
    } catch (const std::exception& error) {
        qCWarning(lcKitState).noquote() << "The unreadable record" << key << "could not be kept aside:" << error.what();
        return std::nullopt;
    }
}

} // namespace tavrin::quillon
