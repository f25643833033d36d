#pragma once

// The kit's views as sheets over a host window: in a beta build a dialog that closes when its
// view ends (the verification's access is not used here); in a store build nothing is shown
// and no dialog is made. GUI thread only.

#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/QVNChannel.h"

class QDialog;
class QWidget;

namespace tavrin::quillon {

struct QVNKitSheet {
    static QDialog* presentVerification(QWidget* host, QVNChannel channel, KitViewCalls calls);
    static QDialog* presentOnboarding(QWidget* host, QVNChannel channel, KitViewCalls calls);
};

} // namespace tavrin::quillon
