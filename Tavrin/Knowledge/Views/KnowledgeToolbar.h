#pragma once

// The row above the knowledge page: the search field, what the store's scan is doing (the
// project it reads, beside a turning ring) or how many capabilities are known, and the menu
// that starts a knowledge scan of the changed projects or of all of them. Any scan of the
// store, not only one started here, shows here and locks the menu.

#include <QWidget>

#include <optional>

class QAction;
class QLineEdit;
class QToolButton;

namespace tavrin {

class BusyMark;
class KitLabel;

class KnowledgeToolbar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KnowledgeToolbar)

public:
    explicit KnowledgeToolbar(QWidget* parent = nullptr);

    QLineEdit& query() const { return *m_query; }
    // Shown while `scanning`: the project read now, or "scanning…" before the first; otherwise
    // the number of recorded capabilities.
    void showScan(bool scanning, const std::optional<QString>& project, qint64 capabilities);

Q_SIGNALS:
    void scanRequested(bool force);

private:
    QLineEdit* m_query = nullptr;
    QAction* m_clear = nullptr;
    BusyMark* m_busy = nullptr;
    KitLabel* m_status = nullptr;
    QToolButton* m_scan = nullptr;
};

} // namespace tavrin
