/*
 * Loads and saves the dismissed ids as a JSON array, with both directions going through the same
 * reading helper, so a file that loads as empty for being unreadable is also the one that a save
 * treats as unreadable.
 */
#include "MailKit/MailDismissLog.h"

#include "MailKit/MailFiles.h"
#include "MailKit/MailFilesLog.h"
#include "common/JsonLists.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace tavrin::mail {

namespace {

// The array in the file, or absent when the file is missing, unreadable or holds no array.
std::optional<QJsonArray> storedArray(const QString& path)
{
    const auto bytes = files::readMailFile(path);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

} // namespace

QSet<QString> MailDismissLog::load() const
{
    const auto array = storedArray(m_path);
    if (!array)
        return {};
    const auto ids = json::decodeEach<QString>(
        *array, [this](qsizetype index, const QJsonValue&, const QString& error) {
            qCWarning(mailFilesLog) << "Dropped entry" << index << "of" << m_path << ":" << error;
        });
    return QSet<QString>(ids.begin(), ids.end());
}

Result<void> MailDismissLog::save(const QSet<QString>& ids) const
{
    // A set has no fixed order; sorting makes equal sets give equal bytes.
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    const QByteArray data = QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact);
    // The file is read again just before the write. Valid JSON that is no array, such as an
    // object, counts as unreadable too, so its content is kept aside and not simply overwritten.
    const auto written = files::writeMailFile(m_path, data, storedArray(m_path).has_value());
    if (!written)
        qCWarning(mailFilesLog) << "Dismissed proposals not saved to" << m_path << ":" << written.error();
    return written;
}

} // namespace tavrin::mail
