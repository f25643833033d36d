#pragma once

// README excerpts for the phone's project facts, kept per project: a project folder is looked
// at most once every ten minutes, and its README read again only when the file changed. The
// looking and reading is blocking file access (read()), done on a worker; what it finds is
// applied to the kept excerpts on the owner's thread when it arrives, unless a newer look at the
// same project began meanwhile. One instance per store, used from one thread.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

class ReadmeExcerpts final {
public:
    static constexpr qint64 recheckSeconds = 600;
    static constexpr qsizetype maxBytes = 6000;
    static constexpr qsizetype maxCharacters = 1500;

    // One look at a project folder, handed to a worker.
    struct Look {
        QString projectPath;
        quint64 generation = 0;
        // When the README of the kept excerpt was changed: an unchanged file is not read again.
        std::optional<QDateTime> known;
    };
    // What a look found.
    struct Reading {
        enum class Found { nothing, unchanged, text };
        QString projectPath;
        quint64 generation = 0;
        Found found = Found::nothing; // nothing: no folder, no README, or it cannot be read
        QDateTime modified;
        std::optional<QString> text; // absent when the README holds only badges, images and markup
    };

    // The projects among `paths` that are due for a look at `now`, each marked as looked at and
    // given a new generation.
    std::vector<Look> due(const QStringList& paths, const QDateTime& now);
    // Looks at the folder and reads its README as far as needed. Blocking; any thread.
    static Reading read(const Look& look);
    // Keeps what a look found; false, and nothing kept, when a newer look at the project began.
    bool apply(const Reading& reading);
    // The kept excerpt of the project's README; absent without one.
    std::optional<QString> excerpt(const QString& projectPath) const;
    // The excerpt of a README's first bytes.
    static std::optional<QString> excerptOf(const QByteArray& bytes);

private:
    struct Cached {
        QDateTime modified;
        std::optional<QString> text;
    };

    QHash<QString, Cached> m_cache;
    QHash<QString, QDateTime> m_checked;
    // The newest look begun per project.
    QHash<QString, quint64> m_newest;
    quint64 m_nextGeneration = 0;
};

} // namespace tavrin
