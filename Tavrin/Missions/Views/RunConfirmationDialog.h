#pragma once

// The confirmation before a mission starts or resumes: what the agent may do in the project,
// and for a fork or a foreign repository the project's exact name to type before the confirm
// button works. Window-modal, opened with open(); `confirmed` runs once, on the confirm button.

#include "Tavrin/Missions/WorkRunNotice.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace tavrin {

class RunConfirmationDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RunConfirmationDialog)

public:
    RunConfirmationDialog(const WorkRunNotice& notice, const QString& projectName, bool resume,
                          std::function<void()> confirmed, QWidget* parent);

    // Opens the confirmation over `parent`; it deletes itself when closed.
    static RunConfirmationDialog* ask(const WorkRunNotice& notice, const QString& projectName, bool resume,
                                      std::function<void()> confirmed, QWidget& parent);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QString m_projectName;
    std::function<void()> m_confirmed;
    QLineEdit* m_name = nullptr;
    QPushButton* m_confirm;
};

} // namespace tavrin
