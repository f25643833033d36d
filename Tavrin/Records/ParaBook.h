#pragma once

// The user's PARA register beside the callout database: the areas callouts and projects
// belong to, the nicknames learnt for projects, each project's vocabulary and the follow-up
// questions put off. One value, loaded once from para.json and saved whole after every change.

#include "common/Result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct ParaBook {
    struct Area {
        QUuid id;
        QString name;
        QStringList projectPaths;
        std::optional<QString> note;

        static Area fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Area&) const = default;
    };

    // The words the user speaks of a project in, written by the AI.
    struct Vocab {
        QStringList aliases;
        QStringList tags;
        QDateTime at;

        static Vocab fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Vocab&) const = default;
    };

    std::vector<Area> areas;
    QMap<QString, QString> aliases; // nickname → project path
    QMap<QString, Vocab> vocab; // project path → its vocabulary
    QMap<QString, QDateTime> snoozed; // callout id (upper-case UUID) → quiet until

    // Each top-level key may be missing; inside an area or a vocabulary entry everything but
    // "note" is required, and a wrong type fails the whole book.
    static ParaBook fromJson(const QJsonValue& value);
    // The same, entry by entry: an area, nickname, vocabulary or snooze that does not decode is
    // left out and named in `problems`, so that one bad entry costs only itself. Throws
    // json::DecodeError only when the document is not an object.
    static ParaBook fromJsonEntries(const QJsonValue& value, QStringList& problems);
    QJsonObject toJson() const;
    bool operator==(const ParaBook&) const = default;

    // para.json in the support folder, named for the bundle. Creates nothing.
    static QString defaultPath();
    // What reading the file found (below).
    struct Loaded;
    // Never fails: a missing file gives an empty book; one that cannot be read is copied aside
    // (keepAside) and gives an empty book, one with entries that do not decode is copied aside
    // and gives the others.
    static Loaded read(const QString& path, const QDateTime& now);
    static ParaBook load(const QString& path, const QDateTime& now);
    // Copies the file to "<stem>.broken-<seconds since 1970>.json" beside it (a numbered
    // suffix when that name is taken), or names an earlier copy that holds the same bytes;
    // a failure when no copy could be made, also for a link of the user's to what is no book.
    static Result<QString> keepAside(const QString& path, const QDateTime& now);
    // Why the user's link at `path` is neither written through nor copied aside: "it is a link to
    // …, which does not hold PARA areas"; empty when no such link stands there.
    static QString notABookBehindLink(const QString& path);
    // Writes the whole book atomically; a failure says why it could not be written.
    Result<void> save(const QString& path) const;

    // A new area of the trimmed name, without projects; none for an empty name or one that an
    // area carries already, ignoring case.
    std::optional<QUuid> addArea(const QString& name);
    // A new, non-empty name for the area (another area may carry it too); false when nothing changed.
    bool renameArea(const QUuid& id, const QString& name);
    // Takes the project out of every area and, when `on`, puts it into the area with `id`:
    // a project belongs to at most one area.
    void setProject(const QString& projectPath, const QUuid& id, bool on);

    // The first area listing exactly this path.
    const Area* areaOf(const QString& projectPath) const;
    Area* areaWithId(const QUuid& id);
    const Area* areaWithId(const QUuid& id) const;
};

// The book, and for a file that could not be read or decoded whole (the book then holds what
// could) where it was copied aside, or that no copy could be kept, in which case the file must
// not be replaced until one is.
struct ParaBook::Loaded {
    ParaBook book;
    bool unreadable = false; // something of the file could not be read
    QString problem; // what, for the status line ("1 unreadable entry skipped, kept as …")
    std::optional<QString> keptAs;
    bool guarded() const { return unreadable && !keptAs; }
};

} // namespace tavrin
