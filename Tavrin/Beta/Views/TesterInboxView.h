#pragma once

// The tester's inbox, the main window's tool page "inbox": the kit's tester dashboard, the
// tester's own reports and the notices, in three tabs, over the kit of the service it is given.

#include <QWidget>

namespace tavrin {

class QuillonKitService;

class TesterInboxView final : public QWidget {
    Q_OBJECT

public:
    // `service` outlives the view.
    explicit TesterInboxView(QuillonKitService& service, QWidget* parent = nullptr);
};

} // namespace tavrin
