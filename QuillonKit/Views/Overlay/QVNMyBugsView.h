#pragma once

// The tester's own bug reports with their status, as the service lists them (the newest 50).
// Loads each time it is shown; a failed load shows the empty list. GUI thread only.

#include "QuillonKit/Wire/MyBugItem.h"

#include "QuillonKit/KitSource.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

namespace tavrin::quillon {

class KitListPage;

class QVNMyBugsView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNMyBugsView(KitSource kit, QWidget* parent = nullptr);

    const std::vector<MyBugItem>& items() const { return m_items; }
    bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    KitSource m_kit;
    QCoro::Task<> load();
    void refresh();

    KitListPage* m_page;
    std::vector<MyBugItem> m_items;
    bool m_loaded = false;
};

} // namespace tavrin::quillon
