/*
 * Folds the appended lines into one entry per id on each read and writes new ones; nothing is
 * cached, so a read sees what other runs have appended.
 */
#include "MailKit/MailActionLog.h"

#include "MailKit/MailFileError.h"
#include "MailKit/MailFiles.h"
#include "common/AtomicFile.h"
#include "common/Json.h"

#include <QHash>

namespace tavrin::mail {

QList<MailActionEntry> MailActionLog::entries() const
{
    const auto bytes = tavrin::files::readAll(m_path, tavrin::files::cap::record, tavrin::files::Links::refuse);
    if (!bytes)
        return {};
    QStringList order;
    // The lines A, B, A with `zurueck` give the order A, B, and the second A replaces the first;
    // the result is B, then the undone A.
    QHash<QString, MailActionEntry> latest;
    for (const QByteArray& line : bytes->split('\n')) {
        if (line.isEmpty())
            continue;
        try {
            MailActionEntry entry = MailActionEntry::fromJson(json::parseObject(line));
            // Copied out before the entry is moved from below; the id is still needed as the key.
            const QString id = entry.id;
            if (!latest.contains(id))
                order.append(id);
            latest[id] = std::move(entry); // QHash::insert copies the value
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
    const auto appended = files::appendMailLines(m_path, json::compact(entry.toJson()) + '\n');
    if (!appended)
        throw MailFileError(QStringLiteral("Could not write the mail action log %1: %2").arg(m_path, appended.error()));
}

} // namespace tavrin::mail
