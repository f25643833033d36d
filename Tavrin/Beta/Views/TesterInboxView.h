#pragma once

// The tester's inbox, the main window's tool page "inbox": the kit's tester dashboard, the
// tester's own reports and the notices, in three tabs.

#include <QWidget>

namespace tavrin {

class TesterInboxView final : public QWidget {
    Q_OBJECT

public:
    explicit TesterInboxView(QWidget* parent = nullptr);
};

} // namespace tavrin
