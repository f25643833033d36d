/*
 * Serves a tree of heap nodes whose branches grow on demand. A view that expands a folder calls
 * `fetchMore`, which marks the node as requested, may put a "measuring …" row below it and asks
 * the folder lookups for the children. Their signals lead to `childrenArrived`, which finds the
 * requested nodes that can now be filled and has `fillChildren` swap the waiting row for real
 * ones. Each index carries a raw pointer to its node, so nodes may only come and go between the
 * begin and end calls of the model. `setTop` throws the whole tree away and starts anew.
 */
#include "Tavrin/Disk/Views/FolderTreeModel.h"

#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FolderGuide.h"
#include "common/Locations.h"

namespace tavrin {

// Indexes point straight at nodes, so a node must keep its address while it is listed; that is why
// the children are held by pointer and not by value.
struct FolderTreeModel::Node {
    DiskMapEntry entry;
    // -1 marks the invisible root, 0 the top folders; each level below adds one.
    int depth = -1;
    // The bytes that a full bar stands for. It is kept at 1 or more, so the share can be divided
    // by it.
    qint64 scale = 1;
    Node* parent = nullptr;
    // A "measuring …" line while the children are measured.
    bool placeholder = false;
    // Set by the first fetch and not taken back, so one node asks for its children once.
    bool requested = false;
    // Set once the answer is in, also when the folder turned out to have no children.
    bool loaded = false;
    std::vector<std::unique_ptr<Node>> children;

    // With `deepest` at 3, depths 0 to 3 expand and the rows at depth 4 are leaves. An entry whose
    // path is not absolute has nothing to measure and stays a leaf too.
    bool expandable() const { return !placeholder && entry.path.startsWith(u'/') && depth >= 0 && depth <= deepest; }
    int row() const
    {
        if (!parent)
            return 0;
        // A linear search is enough here: a parent holds at most 40 top folders or `maxChildren`
        // children.
        for (std::size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this)
                return int(i);
        return 0;
    }
};

FolderTreeModel::FolderTreeModel(DiskStore& disk, DiskArea area, QObject* parent)
    : QAbstractItemModel(parent), m_disk(disk), m_area(area), m_root(std::make_unique<Node>())
{
    // The root's rows come from `setTop` alone; marked as loaded, it is passed over by
    // `childrenArrived`.
    m_root->loaded = true;
    connect(&disk, &DiskStore::childrenChanged, this, &FolderTreeModel::childrenArrived);
    connect(&disk.lookups(), &FolderLookups::childrenChanged, this, &FolderTreeModel::childrenArrived);
    connect(&disk.lookups(), &FolderLookups::factsChanged, this, &FolderTreeModel::factsArrived);
}

FolderTreeModel::~FolderTreeModel() = default;

// Reset instead of row changes: every index and every fetched branch is dropped, so a folder that
// was open has to be fetched again.
void FolderTreeModel::setTop(const std::vector<DiskMapEntry>& entries)
{
    beginResetModel();
    m_root->children.clear();
    // Expects the largest entry first. With 400 bytes in front, an entry of 100 gets a share of
    // 0.25; a larger one further down would exceed 1.
    const qint64 scale = entries.empty() ? 1 : std::max<qint64>(1, entries.front().bytes);
    for (std::size_t i = 0; i < entries.size() && i < 40; ++i) {
        auto node = std::make_unique<Node>();
        node->entry = entries[i];
        node->depth = 0;
        node->scale = scale;
        node->parent = m_root.get();
        m_root->children.push_back(std::move(node));
    }
    endResetModel();
}

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the root, as Qt's models have it; `indexOf` is the way back.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderTreeModel::indexOf(Node* node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row(), column, node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    Node* node = nodeOf(parent);
    if (row < 0 || row >= int(node->children.size()) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, node->children[std::size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOf(nodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    // Children hang below the first column only, the usual form of a Qt tree.
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

// A folder not yet loaded claims to have children, so that the view offers to expand it before
// anything was measured. Once loaded, the real count decides, and an empty folder becomes a leaf.
bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (node == m_root.get())
        return !node->children.empty();
    if (parent.column() > 0 || !node->expandable())
        return false;
    return !node->loaded || !node->children.empty();
}

// Asks for `requested`, not `loaded`: while an answer is pending, the view must not start a second
// fetch.
bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    return node != m_root.get() && node->expandable() && !node->requested;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    Node* node = nodeOf(parent);
    if (!canFetchMore(parent))
        return;
    node->requested = true;
    // The waiting row is needed only when the answer is still out; known children are filled in by
    // the call at the end.
    if (!m_disk.lookups().children().contains(node->entry.path)) {
        beginInsertRows(indexOf(node), 0, 0);
        auto waiting = std::make_unique<Node>();
        waiting->placeholder = true;
        waiting->parent = node;
        waiting->depth = node->depth + 1;
        node->children.push_back(std::move(waiting));
        endInsertRows();
    }
    m_disk.lookups().loadChildren(node->entry.path);
    // Called directly so that children already known appear without a signal. If a signal came
    // first, `loaded` makes this pass do nothing.
    childrenArrived();
}

// The slot isn't told which folder was answered, so it walks the whole tree with a stack of its
// own.
void FolderTreeModel::childrenArrived()
{
    // Every requested folder whose children the store now knows gets them, once. A folder's
    // children are walked only after it was filled: filling replaces them.
    std::vector<Node*> pending{m_root.get()};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node->requested && !node->loaded && m_disk.lookups().children().contains(node->entry.path))
            fillChildren(node);
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
}

// Removing and inserting are announced as two separate steps, since the waiting row and the real
// rows differ in number. The row ranges are inclusive: 25 children are rows 0 to 24.
void FolderTreeModel::fillChildren(Node* node)
{
    const QModelIndex at = indexOf(node);
    if (!node->children.empty()) {
        beginRemoveRows(at, 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    const auto& rows = m_disk.lookups().children().value(node->entry.path);
    const int count = int(std::min<std::size_t>(rows.size(), maxChildren));
    // Set before the rows go in and also for an empty answer; otherwise `hasChildren` would go on
    // promising children.
    node->loaded = true;
    if (count > 0) {
        beginInsertRows(at, 0, count - 1);
        for (int i = 0; i < count; ++i) {
            auto child = std::make_unique<Node>();
            child->entry = rows[std::size_t(i)];
            child->depth = node->depth + 1;
            // Below the top a bar is measured against the parent folder, not the largest sibling:
            // 50 bytes in a folder of 200 give 0.25.
            child->scale = std::max<qint64>(1, node->entry.bytes);
            child->parent = node;
            node->children.push_back(std::move(child));
        }
        endInsertRows();
    }
    // The folder's own row is announced as well, because `hasChildren` may answer differently for
    // it now.
    Q_EMIT dataChanged(at, at);
}

void FolderTreeModel::factsArrived()
{
    // Without top folders there is no row to span the range with, and `index` would return invalid
    // ends.
    if (!m_root->children.empty())
        Q_EMIT dataChanged(index(0, NoteColumn), index(int(m_root->children.size()) - 1, NoteColumn),
                           {Qt::DisplayRole, Qt::ToolTipRole});
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    const QString home = locations::homeDir();
    // Answered before anything else, as a waiting row has an empty entry with no path or size to
    // show.
    if (node->placeholder)
        return role == Qt::DisplayRole && index.column() == NameColumn ? QVariant(QStringLiteral("measuring …"))
                                                                       : QVariant();
    const QString& path = node->entry.path;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return diskText::folderLabel(path, node->depth, home);
        case SizeColumn:
            return diskText::bytes(node->entry.bytes);
        // The guide's text wins; the measured facts are consulted only for a folder the guide says
        // nothing about.
        case NoteColumn: {
            if (const auto about = FolderGuide::about(path, home))
                return *about;
            return m_disk.lookups().facts().value(path);
        }
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return path;
    case Qt::TextAlignmentRole:
        return index.column() == SizeColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case PathRole:
        return path;
    case BytesRole:
        return node->entry.bytes;
    case ShareRole:
        return node->scale >= 1 ? double(node->entry.bytes) / double(node->scale) : 0.0;
    case ExpandableRole:
        return node->expandable();
    // Three conditions must hold together: the area, an absolute path, and the guide's consent,
    // which is given the protected projects to go by.
    case MayTrashRole:
        return m_area == DiskArea::sonstiges && path.startsWith(u'/')
            && FolderGuide::trashable(path, m_disk.protectedProjects(), home);
    default:
        return {};
    }
}

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Folder");
    case SizeColumn:
        return QStringLiteral("Size");
    case NoteColumn:
        return QStringLiteral("About");
    default:
        return {};
    }
}

} // namespace tavrin
