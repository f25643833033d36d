/*
 * Fetches the bug reports through the kit's thread and shows them as rows of one list page.
 * Showing the widget starts load(), which waits for the fetch, replaces the items, redraws through
 * refresh() and then emits loadFinished().
 */
#include "QuillonKit/Views/Overlay/QVNMyBugsView.h"

#include "QuillonKit/KitRow.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Overlay/KitListPage.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

constexpr int bugListLimit = 50;

QCoro::Task<std::vector<MyBugItem>> fetchReports(std::shared_ptr<QuillonKit> kit)
{
    // An exception from the request passes through both awaits and is caught in load().
    auto asking = onKitThread([kit]() { return kit->reports().getMyBugReports(bugListLimit, std::nullopt); });
    co_return co_await asking;
}

} // namespace

QVNMyBugsView::QVNMyBugsView(KitSource kit, QWidget* parent)
    : QWidget(parent), m_kit(std::move(kit)), m_page(new KitListPage(QStringLiteral("qvn_my_bugs"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    refresh();
}

void QVNMyBugsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

QCoro::Task<> QVNMyBugsView::load()
{
    QPointer<QVNMyBugsView> alive(this);
    const std::shared_ptr<QuillonKit> kit = runningKit(m_kit);
    if (kit) {
        std::vector<MyBugItem> fetched;
        try {
            auto fetching = fetchReports(kit);
            fetched = co_await fetching;
        } catch (...) {
            fetched.clear();
        }
        // The widget may be destroyed while the fetch is awaited, so no member may be touched
        // before this check.
        if (!alive)
            co_return;
        m_items = std::move(fetched);
    }
    // Also reached without a running kit: the items stay as they were, but the page counts as
    // loaded and the signal still comes.
    m_loaded = true;
    refresh();
    Q_EMIT loadFinished();
}

void QVNMyBugsView::refresh()
{
    std::vector<KitRow> rows;
    for (const MyBugItem& item : m_items)
        rows.push_back({item.id, item.title, KitRow::capitalizedWords(item.status), false, {}});
    m_page->showRows(std::move(rows), m_loaded, QVNL10n::text(u"No bug reports yet", u"Noch keine Fehlerberichte"));
}

} // namespace tavrin::quillon
