#pragma once

// One watched folder in the Watched Folders pane: its symbol, name and path, how many projects
// were found in it, the clean-up adviser's permission, the folder's on/off switch and the button
// that removes it. The row only reports the user's changes; the pane writes them through the store.

#include "Tavrin/Projects/WatchedFolderRows.h"

#include <QColor>
#include <QWidget>

class QCheckBox;

namespace tavrin {

class ActionIcon;
class KitLabel;
class MiddleCutLabel;
class SymbolIcon;

class FolderRowView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderRowView)

public:
    // `accent`: the symbol's colour while the folder is on.
    FolderRowView(const watchedFolders::FolderRow& row, const QColor& accent, QWidget* parent = nullptr);

    // Shows the row's values in place, without reporting them as the user's changes.
    void display(const watchedFolders::FolderRow& row);
    const watchedFolders::FolderRow& row() const { return m_row; }

Q_SIGNALS:
    void switchFlipped(const QUuid& folder);
    void advisorChanged(const QUuid& folder, bool allowed);
    void removeRequested(const QUuid& folder);

private:
    watchedFolders::FolderRow m_row;
    QColor m_accent;
    SymbolIcon* m_symbol;
    KitLabel* m_name;
    MiddleCutLabel* m_path;
    KitLabel* m_count;
    QCheckBox* m_advisor; // its text beside it, wrapped in a narrow window
    QCheckBox* m_switch;
    ActionIcon* m_remove;
};

} // namespace tavrin
