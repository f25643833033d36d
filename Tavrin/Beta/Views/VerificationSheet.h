#pragma once

// The kit's verification (invite, phone, ready) as a window-modal sheet over a window of the
// application; `onClose` hears the access it ended with, once, and the sheet goes.

#include "QuillonKit/Access/QVNAccess.h"

#include <functional>

class QDialog;
class QWidget;

namespace tavrin::quillon {
class QVNKitContext;
}

namespace tavrin::verificationSheet {

// The verification over `context`'s kit, which outlives the sheet.
QDialog* present(QWidget* host, quillon::QVNKitContext& context, std::function<void(quillon::QVNAccess)> onClose);

} // namespace tavrin::verificationSheet
