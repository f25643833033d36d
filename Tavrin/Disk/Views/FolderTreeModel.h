#pragma once

// The folders of one disk area as a lazy tree: the area's largest folders at the top, and
// below a folder, once it is expanded, the 25 largest folders inside it, measured then and
// not before, down to four levels below the top. Columns: the name, the size, what the folder
// guide or the folder's facts say about it.

#include "Tavrin/Disk/DiskMapReport.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace tavrin {

class DiskStore;

class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderTreeModel)

public:
    enum Column { NameColumn, SizeColumn, NoteColumn, ColumnCount };
    enum Role { PathRole = Qt::UserRole + 1, BytesRole, ShareRole, MayTrashRole, ExpandableRole };
    static constexpr int maxChildren = 25;
    static constexpr int deepest = 3; // a folder of this depth still expands

    FolderTreeModel(DiskStore& disk, DiskArea area, QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // The top folders (at most 40 are shown); the bar of each shows its share of the first.
    void setTop(const std::vector<DiskMapEntry>& entries);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(Node* node, int column = 0) const;
    void childrenArrived();
    void fillChildren(Node* node);
    void factsArrived();

    DiskStore& m_disk;
    DiskArea m_area;
    std::unique_ptr<Node> m_root;
};

} // namespace tavrin
