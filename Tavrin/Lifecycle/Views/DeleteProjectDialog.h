#pragma once

// The confirmation before a project is deleted for good: it says what goes, what stays and
// what is at risk (an own fork's commits and pull requests, what the project holds outside its
// folder), and its delete button works only once the project's exact name is typed. The name
// is put on the clipboard for pasting. With traces outside the folder it also offers to clear
// those up first, which leaves the project in place.

#include "Tavrin/Lifecycle/DeleteRun.h"

#include <QDialog>
#include <QUuid>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavrin {

class LifecycleRequests;
class WibbeltStore;

class DeleteProjectDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteProjectDialog)

public:
    DeleteProjectDialog(LifecycleRequests& lifecycle, DeleteRun run, QWidget* parent = nullptr);

    // The one way into a project's delete, from every page that offers it: gathers the facts
    // (DeleteRun) and then opens the confirmation, window-modal over `parent`. Nothing opens for
    // an unknown project, while another delete gathers, or when `parent` went away meanwhile.
    // Without `forkCheck` GitHub is not asked whether a fork is the user's.
    static void ask(WibbeltStore& store, QUuid id, QWidget* parent, bool forkCheck = true);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* deleteButton() const { return m_delete; }
    QCheckBox* forkBox() const { return m_forkBox; }
    QCheckBox* volumesBox() const { return m_volumesBox; }
    QPushButton* clearUpButton() const { return m_clearUp; }

private:
    QWidget* buttonRow();
    void confirm();
    void clearUpFirst();

    LifecycleRequests& m_lifecycle;
    DeleteRun m_run;
    QLineEdit* m_name;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_forkBox = nullptr;
    QCheckBox* m_volumesBox = nullptr;
    QPushButton* m_clearUp = nullptr;
};

} // namespace tavrin
