#pragma once

// The confirmation before a project is deleted for good: it says what goes, what stays and
// what is at risk (an own fork's commits and pull requests), and its delete button works only
// once the project's exact name is typed. The name is put on the clipboard for pasting.

#include "Tavrin/Lifecycle/DeleteWarning.h"

#include <QDialog>
#include <QUuid>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavrin {

class LifecycleStore;
class WibbeltStore;

class DeleteProjectDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteProjectDialog)

public:
    DeleteProjectDialog(LifecycleStore& lifecycle, QUuid id, QString name, DeleteWarning warning,
                        std::optional<OwnFork> fork, QWidget* parent = nullptr);

    // The one way into a project's delete, from every page that offers it: gathers the facts
    // (DeleteRun) and then opens the confirmation, window-modal over `parent`. Nothing opens for
    // an unknown project, while another delete gathers, or when `parent` went away meanwhile.
    static void ask(WibbeltStore& store, QUuid id, QWidget* parent);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* deleteButton() const { return m_delete; }
    QCheckBox* forkBox() const { return m_forkBox; }

private:
    void confirm();

    LifecycleStore& m_lifecycle;
    QUuid m_id;
    QString m_projectName;
    std::optional<OwnFork> m_fork;
    QLineEdit* m_name;
    QPushButton* m_delete;
    QCheckBox* m_forkBox = nullptr;
};

} // namespace tavrin
