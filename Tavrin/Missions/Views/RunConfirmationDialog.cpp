/*
 * Builds a window-modal dialog that passes the user's go-ahead for a mission to a callback. ask()
 * creates and opens it and returns at once, so the answer arrives through the callback and not as
 * a return value. The constructor lays out the texts, adds the name field only when the notice
 * asks for it, and wires the buttons: Cancel rejects, the other one accepts and then runs the
 * callback.
 */
#include "Tavrin/Missions/Views/RunConfirmationDialog.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

RunConfirmationDialog::RunConfirmationDialog(const WorkRunNotice& notice, const QString& projectName, bool resume,
                                             std::function<void()> confirmed, QWidget* parent)
    : QDialog(parent),
      m_projectName(projectName),
      m_confirmed(std::move(confirmed)),
      m_confirm(new QPushButton(resume ? QStringLiteral("Resume") : QStringLiteral("Start Mission")))
{
    setObjectName(QStringLiteral("RunConfirmation"));
    setWindowTitle(notice.title);
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new KitLabel(notice.title);
    title->style(TextStyle::headline).wrapping();
    column->addWidget(title);
    auto* message = new KitLabel(notice.message);
    message->style(TextStyle::callout).wrapping();
    message->setMinimumWidth(420);
    column->addWidget(message);
    if (notice.needsTypedName) {
        m_name = new QLineEdit;
        m_name->setPlaceholderText(QStringLiteral("Project name to confirm"));
        column->addWidget(m_name);
        // Exact: letter case, spaces and punctuation count.
        connect(m_name, &QLineEdit::textChanged, this,
                [this](const QString& typed) { m_confirm->setEnabled(typed == m_projectName); });
        // textChanged does not fire for a field that starts out empty, so the button has to be
        // disabled here once.
        m_confirm->setEnabled(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    m_confirm->setDefault(!notice.needsTypedName);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // The name is compared again at the click, so the check does not rest on the button's
        // enabled state alone. m_name is null when no typed name is needed.
        if (m_name && m_name->text() != m_projectName)
            return;
        // Moved into a local first, so the call below no longer depends on the dialog's members
        // once accept() has closed it. The member is then set to null because a moved-from
        // std::function has an unspecified value; a second click finds nothing to run.
        const auto confirmedNow = std::move(m_confirmed);
        m_confirmed = nullptr;
        accept();
        if (confirmedNow)
            confirmedNow();
    });
}

RunConfirmationDialog* RunConfirmationDialog::ask(const WorkRunNotice& notice, const QString& projectName, bool resume,
                                                  std::function<void()> confirmed, QWidget& parent)
{
    auto* dialog = new RunConfirmationDialog(notice, projectName, resume, std::move(confirmed), &parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace tavrin
