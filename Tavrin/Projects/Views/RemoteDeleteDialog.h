#pragma once

// The confirmation before a repository that exists only on GitHub is deleted for good: its
// "Delete Permanently" works only while the repository's exact name is typed, and the name is
// checked again at the click. Every way of closing it deletes nothing else.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tavrin {

class LifecycleRequests;

class RemoteDeleteDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteDeleteDialog)

public:
    RemoteDeleteDialog(LifecycleRequests& lifecycle, GitHubRepo repo, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void confirm();

    LifecycleRequests& m_lifecycle;
    GitHubRepo m_repo;
    QLineEdit* m_name;
    QPushButton* m_delete;
};

} // namespace tavrin
