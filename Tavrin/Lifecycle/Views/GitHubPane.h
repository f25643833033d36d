#pragma once

// The GitHub section: the account and organisations whose repositories the project list shows
// beside the local projects, how many were loaded and how many have no local copy. Typing
// loads the inventory once, a second after the last keystroke.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tavrin {

class BusyMark;
class InventoryReload;
class KitLabel;
class LifecycleStore;
class WibbeltStore;

class GitHubPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GitHubPane)

public:
    // `pauseMs`: how long after the last edit the inventory loads.
    explicit GitHubPane(WibbeltStore& store, int pauseMs = 1000, QWidget* parent = nullptr);

protected:
    // Without a name, the one gh is signed in with fills the field.
    void showEvent(QShowEvent* event) override;

private:
    void refreshFields();
    void refreshInventory();
    void usernameEdited(const QString& text);
    void organizationsEdited(const QString& text);
    void loadNow();
    void showInProjectList();

    WibbeltStore& m_store;
    LifecycleStore* m_lifecycle; // absent where the lifecycle slice is not attached
    InventoryReload* m_reload;
    QLineEdit* m_username;
    QLineEdit* m_organizations;
    KitLabel* m_status;
    QPushButton* m_show;
    QPushButton* m_load;
    BusyMark* m_loading;
};

} // namespace tavrin
