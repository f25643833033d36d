#pragma once

// The question before a report leaves with a picture of the screen: nothing personal, no
// passwords, payment data, private messages or confidential data on it. `submit` runs only when
// the tester confirms; "Review Again" closes the question and sends nothing. GUI thread only.

#include <functional>

class QMessageBox;
class QWidget;

namespace tavrin::quillon::privacyCheck {

QMessageBox* ask(QWidget* parent, std::function<void()> submit);

} // namespace tavrin::quillon::privacyCheck
