#pragma once

// A window-modal question with one confirming button beside "Cancel", answered later: `yes`
// runs only when the confirming button is pressed. Returns the box, which deletes itself.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace tavrin {

QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& message, const QString& confirm,
                          bool destructive, std::function<void()> yes);

} // namespace tavrin
