/*
 * Fetches the notifications on the kit's thread, lists them, and then reports the unread ones as
 * read. Showing the widget starts load(), which draws the list before the marking begins, so slow
 * marking does not hold up the display. The signal comes after both steps. The items are not
 * changed by the marking.
 */
#include "QuillonKit/Views/Overlay/QVNNotificationsView.h"

#include "QuillonKit/KitRow.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Overlay/KitListPage.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

constexpr int notificationLimit = 50;

QCoro::Task<std::optional<std::vector<QvnNotification>>> fetchNotifications(std::shared_ptr<QuillonKit> kit)
{
    // Errors are caught on the kit's side and become an empty optional, so load() can tell a
    // failed fetch from a good one with no notifications.
    auto asking = onKitThread([kit]() -> QCoro::Task<std::optional<std::vector<QvnNotification>>> {
        try {
            auto reading = kit->account().getMyNotifications(notificationLimit, false);
            NotificationsResult result = co_await reading;
            co_return std::move(result.notifications);
        } catch (...) {
            co_return std::nullopt;
        }
    });
    co_return co_await asking;
}

// Marks exactly these; a refused mark leaves that one for the next load.
QCoro::Task<> markRead(std::shared_ptr<QuillonKit> kit, QStringList ids)
{
    auto marking = onKitThread([kit, ids]() -> QCoro::Task<> {
        // The marks go out one after another. With three ids and an error on the first, the second
        // and third are still tried.
        for (const QString& id : ids) {
            try {
                auto mark = kit->account().markNotificationsRead(id);
                co_await mark;
            } catch (...) {
                continue;
            }
        }
    });
    co_await marking;
}

} // namespace

QVNNotificationsView::QVNNotificationsView(KitSource kit, QWidget* parent)
    : QWidget(parent), m_kit(std::move(kit)), m_page(new KitListPage(QStringLiteral("qvn_notifications"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    refresh();
}

void QVNNotificationsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

QCoro::Task<> QVNNotificationsView::load()
{
    QPointer<QVNNotificationsView> alive(this);
    const std::shared_ptr<QuillonKit> kit = runningKit(m_kit);
    if (kit) {
        auto fetching = fetchNotifications(kit);
        std::optional<std::vector<QvnNotification>> fetched = co_await fetching;
        // Both waits in this method can outlast the widget, so each is followed by this check
        // before a member is used.
        if (!alive)
            co_return;
        m_items = fetched.value_or(std::vector<QvnNotification>{});
        m_loaded = true;
        refresh();
        QStringList unread;
        for (const QvnNotification& item : m_items)
            if (!item.isRead)
                unread << item.id;
        // The ids are passed as a list of their own, so the marking does not read the widget's
        // items from the other thread.
        if (fetched && !unread.isEmpty()) {
            auto marking = markRead(kit, unread);
            co_await marking;
        }
        if (!alive)
            co_return;
    }
    // Without a running kit the method comes straight here: the old items stay, and the page still
    // counts as loaded.
    m_loaded = true;
    refresh();
    Q_EMIT loadFinished();
}

void QVNNotificationsView::refresh()
{
    std::vector<KitRow> rows;
    for (const QvnNotification& item : m_items)
        rows.push_back({item.id, item.title, item.body.value_or(QString()), !item.isRead, {}});
    m_page->showRows(std::move(rows), m_loaded, QVNL10n::text(u"No notifications", u"Keine Nachrichten"));
}

} // namespace tavrin::quillon
