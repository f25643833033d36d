#pragma once

// README excerpts for the phone's project facts, cached so that a project folder is listed at
// most once every ten minutes and its README read again only when the file changed. Blocking
// file access; one instance per store, used from one thread.

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace tavrin {

class ReadmeExcerpts final {
public:
    static constexpr qint64 recheckSeconds = 600;
    static constexpr qsizetype maxBytes = 6000;
    static constexpr qsizetype maxCharacters = 1500;

    // The excerpt of the project's README; absent without a README or when it holds only
    // badges, images and markup.
    std::optional<QString> excerpt(const QString& projectPath, const QDateTime& now);
    // The excerpt of a README's first bytes.
    static std::optional<QString> excerptOf(const QByteArray& bytes);

private:
    struct Cached {
        QDateTime modified;
        std::optional<QString> text;
    };
    std::optional<QString> forget(const QString& projectPath);

    QHash<QString, Cached> m_cache;
    QHash<QString, QDateTime> m_checked;
};

} // namespace tavrin
