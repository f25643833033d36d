/*
 * Shows one kind of advice for its affected zones and applies it to them after a question.
 * refresh() recomputes the whole page from the store's snapshot and changes plus m_applying and
 * m_done, on both store signals and around a run. Keys from the sections reach perform(), which
 * sends the apply-all key to confirmAll() and the others to CloudflareSections::follow().
 */
#include "Tavrin/Cloudflare/Views/CloudflareAdviceGroupPage.h"

#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"
#include "Tavrin/Cloudflare/Views/CloudflareViewReading.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "common/PendingOperation.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

CloudflareAdviceGroupPage::CloudflareAdviceGroupPage(WibbeltStore& store, CloudflareStore& cloudflare, QString key,
                                                     QWidget* parent)
    : QWidget(parent), m_store(store), m_cloudflare(cloudflare), m_key(std::move(key)), m_sections(new PartSlot)
{
    setObjectName(QStringLiteral("cloudflareAdviceGroupPage"));
    m_page = new DetailPage(QString(), QStringLiteral("Recommendation"), std::nullopt, m_sections);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PartSlot::atTop(m_page));
    connect(&cloudflare, &CloudflareStore::snapshotChanged, this, &CloudflareAdviceGroupPage::refresh);
    connect(&cloudflare, &CloudflareStore::changesChanged, this, &CloudflareAdviceGroupPage::refresh);
    refresh();
}

void CloudflareAdviceGroupPage::refresh()
{
    const CloudflareAdviceText::GroupPage page = CloudflareAdviceText::groupPage(
        CloudflareAdviceText::group(m_cloudflare.snapshot(), m_key),
        CloudflareAdviceText::changesOfKind(m_cloudflare.changes(), m_key), CloudflareViewReading::of(m_cloudflare),
        m_applying, m_done);
    m_page->setWhen(page.when);
    m_page->setTitle(page.title);
    m_page->setMeta(page.meta);
    QPointer self(this);
    m_sections->put(CloudflareSections::key(page.sections), [this, self, sections = page.sections] {
        return CloudflareSections::build(
            m_store, sections,
            [self](const QString& key) {
                if (self)
                    self->perform(key);
            },
            std::nullopt);
    });
}

void CloudflareAdviceGroupPage::perform(const QString& key)
{
    if (key == CloudflareAdviceText::applyAllKey)
        confirmAll();
    else
        CloudflareSections::follow(m_cloudflare, key);
}

void CloudflareAdviceGroupPage::confirmAll()
{
    const std::vector<Cloudflare::Advice> items = CloudflareAdviceText::actionable(
        CloudflareAdviceText::group(m_cloudflare.snapshot(), m_key));
    // Nothing actionable means nothing to ask, and no new question is put while a run is in
    // progress.
    if (items.empty() || m_applying)
        return;
    const CloudflareAdviceText::Question question = CloudflareAdviceText::groupQuestion(items);
    QPointer self(this);
    // `items` is fixed here, so the run covers the advices the question was worded for, even if
    // the snapshot changes while it is open. The page may be gone by the time of the answer, hence
    // the QPointer.
    CloudflareSections::ask(*this, question, [self, items] {
        if (!self)
            return;
        PendingOperation pending(*self, self->m_applying);
        // Zeroed before refresh() so that the count of an earlier run isn't shown for this one.
        self->m_done = 0;
        self->refresh();
        // The lambda captures nothing and takes all it needs as parameters: these live in the
        // coroutine's frame, while captures would die with the temporary lambda once the coroutine
        // is suspended.
        [](PendingOperation pending, CloudflareAdviceGroupPage* page, CloudflareStore& cloudflare,
           std::vector<Cloudflare::Advice> all) -> QCoro::Task<> {
            const int done = co_await cloudflare.applyAll(std::move(all));
            // `page` is a raw pointer, so it is touched only after finish() has returned true.
            if (!pending.finish())
                co_return;
            page->m_done = done;
            page->refresh();
        }(std::move(pending), self, self->m_cloudflare, items);
    });
}

} // namespace tavrin
