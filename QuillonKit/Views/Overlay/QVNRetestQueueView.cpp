/*
 * Shows the tester's retest requests and sends the answers. Each show starts load(), which fetches
 * the queue off the GUI thread, rebuilds the rows if the list differs and refreshes their states.
 * An answer goes through act(), which marks the request busy, sends it, then runs load() again
 * before clearing the mark. m_items and m_rows belong together by index, and the thumbs are kept
 * apart in m_verdicts under the request's id, so they outlast a rebuild.
 */
#include "QuillonKit/Views/Overlay/QVNRetestQueueView.h"

#include "QuillonKit/KitRows.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Overlay/KitListPage.h"
#include "QuillonKit/Views/Overlay/RetestRowWidget.h"
#include "QuillonKit/Views/Overlay/RowWidgetDelegate.h"

#include <QListView>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

// Arguments come by value in these coroutines, as a reference could dangle once they suspend; the
// shared pointer keeps the kit alive until the call is done.
QCoro::Task<std::vector<RetestItem>> fetchRetests(std::shared_ptr<QuillonKit> kit)
{
    auto asking = onKitThread([kit]() { return kit->tasks().getMyRetests(std::nullopt); });
    co_return co_await asking;
}

QCoro::Task<> verify(std::shared_ptr<QuillonKit> kit, QString id, std::optional<RetestVerdicts::StepVerdicts> verdicts)
{
    auto sending = onKitThread([kit, id, verdicts]() { return kit->tasks().verifyRetest(id, verdicts); });
    co_await sending;
}

QCoro::Task<> reopen(std::shared_ptr<QuillonKit> kit, QString id, std::optional<RetestVerdicts::StepVerdicts> verdicts)
{
    auto sending = onKitThread([kit, id, verdicts]() { return kit->tasks().reopenRetest(id, std::nullopt, verdicts); });
    co_await sending;
}

} // namespace

QVNRetestQueueView::QVNRetestQueueView(KitSource kit, QWidget* parent)
    : QWidget(parent), m_kit(std::move(kit)), m_page(new KitListPage(QStringLiteral("qvn_retests"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    m_page->setDelegate(new RowWidgetDelegate(m_page->list()));
    // Runs with no items and m_loaded still false, so the page starts in its not yet loaded state.
    rebuildRows();
}

RetestRowWidget* QVNRetestQueueView::rowOf(const QString& requestId) const
{
    for (std::size_t i = 0; i < m_items.size() && i < m_rows.size(); ++i)
        if (m_items.at(i).id == requestId)
            return m_rows.at(i);
    return nullptr;
}

void QVNRetestQueueView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Not awaited: a QCoro task starts at once and runs on without its handle.
    load();
}

QCoro::Task<> QVNRetestQueueView::load()
{
    // The view can be deleted while the fetch is under way; after the await no member is touched
    // until this pointer has been checked.
    QPointer<QVNRetestQueueView> alive(this);
    const std::shared_ptr<QuillonKit> kit = runningKit(m_kit);
    if (kit) {
        std::vector<RetestItem> fetched;
        try {
            auto fetching = fetchRetests(kit);
            fetched = co_await fetching;
        } catch (...) {
            // A failed fetch counts as an empty queue. Without a running kit the old rows stay.
            fetched.clear();
        }
        if (!alive)
            co_return;
        // An unchanged queue keeps its row widgets. m_loaded is set before rebuildRows(), which
        // passes it on to the page.
        if (fetched != m_items) {
            m_items = std::move(fetched);
            m_loaded = true;
            rebuildRows();
        }
    }
    m_loaded = true;
    showStates();
    Q_EMIT loadFinished();
}

// The busy mark stays through the reload, so the row does not look ready again while the old queue
// is still shown. loadFinished therefore comes before answerFinished.
QCoro::Task<> QVNRetestQueueView::act(QString requestId, Answer answer)
{
    QPointer<QVNRetestQueueView> alive(this);
    m_busyId = requestId;
    showStates();
    if (const std::shared_ptr<QuillonKit> kit = runningKit(m_kit)) {
        try {
            auto answering = answer(kit);
            co_await answering;
        } catch (...) {
            // Not reported: the reload shows whether the service still lists the request.
        }
    }
    if (!alive)
        co_return;
    auto reloading = load();
    co_await reloading;
    if (!alive)
        co_return;
    // load() drew the states with the mark still set, so they are drawn once more without it.
    m_busyId.reset();
    showStates();
    Q_EMIT answerFinished();
}

void QVNRetestQueueView::rebuildRows()
{
    std::vector<KitRow> rows;
    for (const RetestItem& item : m_items)
        rows.push_back({item.id, item.title, {}, false, {}});
    m_page->showRows(std::move(rows), m_loaded, QVNL10n::text(u"Nothing to re-check", u"Nichts nachzutesten"));
    // Only the pointers are dropped; widgets given to setIndexWidget() belong to the list view.
    m_rows.clear();
    QListView* list = m_page->list();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Copied, as the actions below are called later, when m_items may hold another queue.
        const RetestItem item = m_items.at(i);
        RetestRowWidget::Actions actions;
        actions.thumb = [this, id = item.id](qint64 step, bool passed) {
            m_verdicts.set(id, step, passed);
            showStates();
        };
        actions.worksNow = [this, item] {
            // Read at the click, so thumbs set after the row was built are included.
            const auto verdicts = m_verdicts.toSend(item);
            act(item.id,
                [id = item.id, verdicts](std::shared_ptr<QuillonKit> kit) { return verify(kit, id, verdicts); });
        };
        actions.stillBroken = [this, item] {
            const auto verdicts = m_verdicts.toSend(item);
            act(item.id,
                [id = item.id, verdicts](std::shared_ptr<QuillonKit> kit) { return reopen(kit, id, verdicts); });
        };
        auto* row = new RetestRowWidget(item, std::move(actions), list->viewport());
        row->setObjectName(u"qvn_retest_row_"_qs + QString::number(i));
        list->setIndexWidget(m_page->rows().index(int(i)), row);
        m_rows.push_back(row);
    }
    // The rows' heights come from their widgets, which exist only now.
    list->doItemsLayout();
}

void QVNRetestQueueView::showStates()
{
    for (std::size_t i = 0; i < m_items.size() && i < m_rows.size(); ++i)
        m_rows.at(i)->showState(m_verdicts.of(m_items.at(i).id), m_busyId == m_items.at(i).id);
    // A row grows when its failed-step hint comes up.
    m_page->list()->doItemsLayout();
    // Hands the page its own rows back for the sake of m_loaded: when the first fetch is empty, it
    // equals the empty m_items, rebuildRows() is skipped, and only this call brings up the empty
    // text.
    m_page->showRows(m_page->rows().rows(), m_loaded, QVNL10n::text(u"Nothing to re-check", u"Nichts nachzutesten"));
}

} // namespace tavrin::quillon
