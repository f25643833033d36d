#pragma once

// The application's one feedback window. show() photographs the window the user looks at,
// then opens the feedback window over it; a second call while it captures does nothing, and
// one while the window is open brings that window to the front. GUI thread only.

#include "Tavrin/Beta/Views/BugReportView.h"

#include <QPointer>

namespace tavrin {

class QuillonKitService;

class BugReportWindow final {
public:
    // What every window is made with: the service it reports through and the rest of its parts
    // (onClose is the window's own).
    static void install(QuillonKitService& service, BugReportView::Parts parts);
    static void show();
    // The open window's view; nullptr while none is open.
    static BugReportView* view();
    static bool isOpening();

private:
    static void open(std::optional<QByteArray> snapshot);
};

} // namespace tavrin
