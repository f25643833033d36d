#pragma once

// A modal alert with one confirming button beside "Cancel", answered later: `yes` runs only when
// the confirming button is pressed; Return presses it unless it destroys something. For the
// questions that are alerts of their own (starting a long AI run); a page's own question is a
// ConfirmSheet. Returns the box, which deletes itself.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace tavrin {

QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& message, const QString& confirm,
                          bool destructive, std::function<void()> yes);

} // namespace tavrin
