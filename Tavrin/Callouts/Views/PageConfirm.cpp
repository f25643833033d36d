/*
 * Builds the alert, ties the action to the confirming button alone and opens it without waiting
 * for the answer.
 */
#include "Tavrin/Callouts/Views/PageConfirm.h"

#include <QMessageBox>
#include <QPushButton>

namespace tavrin {

QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& message, const QString& confirm,
                          bool destructive, std::function<void()> yes)
{
    auto* box = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::Cancel, parent);
    box->setInformativeText(message);
    box->setObjectName(QStringLiteral("confirmBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* button = box->addButton(confirm, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    button->setObjectName(QStringLiteral("confirmButton"));
    if (!destructive)
        box->setDefaultButton(button); // Return confirms where nothing is destroyed
    // The lambda owns `yes`, but whatever `yes` refers to must still exist when the button is
    // pressed.
    QObject::connect(button, &QPushButton::clicked, box, [yes = std::move(yes)] { yes(); });
    // Returns at once, so code after the call runs before the reader has answered.
    box->open();
    return box;
}

} // namespace tavrin
