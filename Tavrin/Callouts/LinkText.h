#pragma once

// What was read of one link: the page text, the key points drawn from it and, for a video,
// its spoken transcript.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct LinkText {
    QString url;
    QDateTime fetchedAt;
    QString text;
    QStringList points;
    std::optional<QString> spoken;

    bool operator==(const LinkText&) const = default;

    // `text` trimmed and shortened to at most `limit` characters: back to the last sentence end
    // past half the limit, else to before the last blank, then " …".
    static QString excerpt(const QString& text, qsizetype limit);
};

} // namespace tavrin
