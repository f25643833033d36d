#pragma once

// The ids of to-do proposals the owner dismissed for good, kept as one sorted JSON array of
// texts and rewritten whole on every save.

#include "common/Result.h"

#include <QSet>
#include <QString>

namespace tavrin::mail {

class MailDismissLog final {
public:
    explicit MailDismissLog(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The dismissed ids; empty when the file is missing or is no JSON array. Elements that are
    // no texts are dropped one by one.
    QSet<QString> load() const;

    // Writes the whole set atomically; a file that could not be read is copied aside first.
    // A failure is returned and logged, and leaves the old file in place.
    Result<void> save(const QSet<QString>& ids) const;

private:
    QString m_path;
};

} // namespace tavrin::mail
