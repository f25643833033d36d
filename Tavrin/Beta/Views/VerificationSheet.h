#pragma once

// The kit's verification (invite, phone, ready) as a window-modal sheet over a window of the
// application; `onClose` hears the access it ended with, once, and the sheet goes.

#include "QuillonKit/Access/QVNAccess.h"

#include <functional>

class QDialog;
class QWidget;

namespace tavrin::verificationSheet {

QDialog* present(QWidget* host, std::function<void(quillon::QVNAccess)> onClose);

} // namespace tavrin::verificationSheet
