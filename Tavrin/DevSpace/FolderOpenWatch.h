#pragma once

// Whether anything below each of a batch's folders was opened, created or moved in since the
// watch began, told by the kernel (inotify) on every folder of their trees. A process can only
// come to hold a file below a folder by opening it after the batch's look at /proc, or by getting
// it from one that did; either way the open is seen here. So a folder nothing touched needs no
// new reading of every process's open files before it goes, only of their working folders, which
// a change of folder (chdir) sets without any event. A folder whose tree is too large to watch
// whole, or one the kernel stops watching (it was moved, or the queue of events overflowed),
// counts as touched. Not safe to use from several threads: its owner locks.

#include <QString>
#include <QStringList>

#include <sys/inotify.h>

#include <map>
#include <utility>
#include <vector>

namespace tavrin {

class FolderOpenWatch final {
public:
    // More folders than this in one tree and it is not watched.
    static constexpr int mostFoldersPerTree = 512;

    // Watches every folder of each tree below `folders`, without following links.
    explicit FolderOpenWatch(const QStringList& folders);
    ~FolderOpenWatch();
    FolderOpenWatch(const FolderOpenWatch&) = delete;
    FolderOpenWatch& operator=(const FolderOpenWatch&) = delete;

    // Whether the tree of folders[index] was touched since the watch began, or is not watched.
    bool touched(qsizetype index);

private:
    void watchTree(const QString& root, int index);
    void readEvents();
    // Whether the event is one of the walk's own opens, which it then counts off.
    bool ownOpen(const inotify_event& event, const char* name);

    int m_inotify = -1;
    // For each watch descriptor, the trees it belongs to (one folder may be in several).
    std::vector<std::vector<int>> m_treeOf;
    std::vector<bool> m_touched;
    // The walk's own opens of subfolders, each seen once by the watch on their parent: a watch
    // descriptor and a name, and how many times.
    std::map<std::pair<int, QByteArray>, int> m_ownOpens;
};

} // namespace tavrin
