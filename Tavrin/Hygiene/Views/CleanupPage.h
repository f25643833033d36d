#pragma once

// What one project left outside its folder (CleanupRows): each trace with what to do, a link to
// the provider's page, removing its Docker leftovers after a question or its removal command to copy, and ticking it
// off. Nothing in a cloud account is deleted from here. A path outside the watch folders is refused: it shows nothing
// to act on.

#include <QString>
#include <QWidget>

namespace tavrin {

struct CleanupEntry;
struct CloudTrace;
class CleanupStore;
class DetailPage;
class KitLabel;
class RowListView;
class WibbeltStore;

class CleanupPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CleanupPage)

public:
    CleanupPage(WibbeltStore& store, CleanupStore& cleanup, QString path, QWidget* parent = nullptr);

    RowListView& list() const { return *m_list; }
    void refresh();

private:
    const CleanupEntry* entry() const;
    void runAction(const QString& traceId, const QString& action);
    void askToRemoveDocker(const CleanupEntry& shown, const CloudTrace& trace);

    WibbeltStore& m_store;
    CleanupStore& m_cleanup;
    QString m_path;
    bool m_allowed;
    DetailPage* m_page;
    KitLabel* m_foreign;
    QWidget* m_heading;
    RowListView* m_list;
    KitLabel* m_closing;
};

} // namespace tavrin
