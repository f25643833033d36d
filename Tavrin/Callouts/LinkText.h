#pragma once

// What reading one callout's link gave: the page text, the statements drawn from it and, for
// a video, the transcript. One small JSON file per callout in the support folder ("link-text",
// or "link-text-<bundle identifier>" for a bundle other than the release one), replaced whole.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tavrin {

struct LinkText {
    QString url;
    QDateTime fetchedAt;
    QString text;
    QStringList points;
    std::optional<QString> spoken;

    bool operator==(const LinkText&) const = default;

    // Writes the record of callout `id` into `root` (absent: the support folder); a failure
    // leaves the file as it was.
    void save(const QUuid& id, const std::optional<QString>& root = std::nullopt) const;
    // Absent when missing or not readable as a record.
    static std::optional<LinkText> load(const QUuid& id, const std::optional<QString>& root = std::nullopt);
    // The trimmed text, cut to `limit` characters at its last sentence end in the second half of
    // the cut, else at its last space, with " …" appended; a text within the limit stays whole.
    static QString excerpt(const QString& text, qsizetype limit);
    static QString folder(const std::optional<QString>& root);
};

} // namespace tavrin
