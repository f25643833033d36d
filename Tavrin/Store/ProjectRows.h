#pragma once

// Which rows of the project cache a finished change touched, so that a view showing a few
// projects redraws only when one of them changed: the rows named by id and folder, or every row
// (the whole cache read again, the projects found in the watch folders changed).

#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUuid>

namespace tavrin {

struct ProjectRows {
    bool all = false;
    QSet<QUuid> ids;
    QSet<QString> paths;

    static ProjectRows every();
    static ProjectRows of(const QUuid& id, const QString& path);

    bool isEmpty() const { return !all && ids.isEmpty(); }
    bool touches(const QUuid& id) const { return all || ids.contains(id); }
    bool touchesPath(const QString& path) const { return all || paths.contains(path); }
    // True when any of `paths` is touched.
    bool touchesAnyPath(const QStringList& paths) const;
    // Gathers a later change into this one.
    void add(const ProjectRows& later);

    bool operator==(const ProjectRows&) const = default;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ProjectRows)
