#pragma once

// What the window's views ask of features they may not name, each handed in by the feature that
// answers it; each stays empty, and its asker does without, while no feature does.

#include "Tavrin/MainWindow/VaultWriteBack.h"
#include "Tavrin/MainWindow/WebPagePort.h"

#include <QUuid>

#include <functional>
#include <utility>

namespace tavrin {

class WindowPorts final {
public:
    WindowPorts() = default;
    WindowPorts(const WindowPorts&) = delete;
    WindowPorts& operator=(const WindowPorts&) = delete;

    // What asks for a new goal preset to a project (MainWindow::showGoals with a project).
    void setNewGoalForProject(std::function<void(const QUuid&)> ask) { m_newGoalForProject = std::move(ask); }
    // Asks for it; false while no feature answers.
    bool askNewGoalForProject(const QUuid& project) const;
    // Whether the sidebar shows the Mail group: the mail feature says (its switch follows the
    // configuration, which the sidebar watches); hidden while no feature does.
    void setMailShown(std::function<bool()> shown) { m_mailShown = std::move(shown); }
    bool mailShown() const { return m_mailShown && m_mailShown(); }
    // What the settings' vault controls reach of the notes vault.
    void setVaultWriteBack(VaultWriteBack vault) { m_vaultWriteBack = std::move(vault); }
    const VaultWriteBack& vaultWriteBack() const { return m_vaultWriteBack; }
    // What the window shows of the web tool page: its address and heading.
    void setWebPage(WebPagePort page) { m_webPage = std::move(page); }
    const WebPagePort& webPage() const { return m_webPage; }

private:
    std::function<void(const QUuid&)> m_newGoalForProject;
    std::function<bool()> m_mailShown;
    VaultWriteBack m_vaultWriteBack;
    WebPagePort m_webPage;
};

} // namespace tavrin
