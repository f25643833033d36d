#pragma once

// The Watched Folders section: the folders Tavrin looks for projects in (add, switch on and off,
// remove with Delete or the row's menu, the adviser's permission per folder), the phone block,
// and the notes vault (which folder, whether Tavrin may write into it). Every change goes
// through the store and is saved at once; the pane keeps no state of its own.

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace tavrin {

class KitLabel;
class MainRegistry;
class MiddleCutLabel;
class WibbeltStore;

class FoldersPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoldersPane)

public:
    // What the pane asks of the world around it; tests answer in its place.
    struct Services {
        // Asks for one folder, the confirming button labelled `acceptLabel`; empty on cancel.
        // Unset: the file dialog.
        std::function<QString(QWidget* parent, const QString& acceptLabel)> pickFolder;
        // Re-reads the vault's index, then writes back into it. Unset while Tavrin has no vault
        // write-back: changing the vault then only saves the choice.
        std::function<void()> refreshAndSyncVault;
        // What the last write-back did, once one ran.
        std::function<std::optional<QString>()> vaultSummary;
        // Has `changed` run, in the receiver's context, whenever the vault's result may read
        // differently.
        std::function<void(QObject* receiver, std::function<void()> changed)> watchVault;
    };

    explicit FoldersPane(WibbeltStore& store, Services services = {}, QWidget* parent = nullptr);

protected:
    // The rows take the list's width and the height their text needs at it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitRows();
    QWidget* emptyState();
    QWidget* phoneBlock();
    QWidget* vaultBlock();
    void refreshFolders();
    void refreshVault();
    void addFolder();
    void removeSelected();
    // Removes the folder of a row's own remove button.
    void removeFolder(const QUuid& folder);
    void writeVault(bool on);
    void chooseVault();
    void resetVault();
    void vaultChanged();
    QString pick(const QString& acceptLabel);

    WibbeltStore& m_store;
    Services m_services;
    QWidget* m_empty;
    QListWidget* m_list;
    MiddleCutLabel* m_vaultPath;
    QCheckBox* m_vaultWrite;
    KitLabel* m_vaultNote;
    KitLabel* m_lastWriteBack;
    QPushButton* m_resetVault;
};

// The Watched Folders section of the settings, its vault controls working on the callouts' vault.
void registerFoldersPane(MainRegistry& registry);

} // namespace tavrin
