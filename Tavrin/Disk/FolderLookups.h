#pragma once

// The folders of the disk map the user looks into: their children, each folder read once on the
// I/O pool, and the facts of folders the folder guide knows nothing about (a git repository
// outside the watch folders, say), each looked up once. Both are kept until the map is measured
// again, which drops the children.

#include "Tavrin/Disk/DiskMapReport.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class FolderLookups final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderLookups)

public:
    using Clock = std::function<QDateTime()>;

    // `now` is the moment the facts are told at; the watch folders come from the store.
    FolderLookups(WibbeltStore& store, Clock now, QObject* parent = nullptr);

    // What a folder's fact says, by path; an empty text while it is being looked up.
    const QHash<QString, QString>& facts() const { return m_facts; }
    const QHash<QString, std::vector<DiskMapEntry>>& children() const { return m_children; }
    const QSet<QString>& childrenLoading() const { return m_childrenLoading; }
    // Looks up the facts of the entries not yet looked up: absolute paths the guide has no word for.
    void loadFacts(const std::vector<DiskMapEntry>& entries);
    // Reads a folder's children, unless they are read or being read.
    void loadChildren(const QString& folder);
    // The map was measured again: children read before are read anew. Tells no one (the map does).
    void forgetChildren() { m_children.clear(); }

Q_SIGNALS:
    void childrenChanged();
    void factsChanged();

private:
    WibbeltStore& m_store;
    Clock m_now;
    QHash<QString, QString> m_facts;
    QHash<QString, std::vector<DiskMapEntry>> m_children;
    QSet<QString> m_childrenLoading;
};

} // namespace tavrin
