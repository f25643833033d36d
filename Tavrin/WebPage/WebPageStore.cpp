/*
 * Holds one address with its heading, signals when either changes, and offers itself to the read
 * model from construction to destruction.
 */
#include "Tavrin/WebPage/WebPageStore.h"

#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

WebPageStore::WebPageStore(WibbeltStore& store) : m_store(store)
{
    ProjectReadModel::forOwners(store).provide<WebPageReading>(this);
}

WebPageStore::~WebPageStore()
{
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>()) {
        // Withdraws only while this object is still the provider, so that a reading provided by
        // another object since then stays in place.
        if (ProjectReadModel::find<WebPageReading>(m_store) == this)
            model->provide<WebPageReading>(nullptr);
    }
}

void WebPageStore::show(const QUrl& address, const QString& title)
{
    const WibbeltStore::Batch batch(m_store);
    set(address, title.isEmpty() ? address.toString() : title);
    m_store.setMainSelection(mainTools::route(MainTool::Web));
}

void WebPageStore::set(std::optional<QUrl> address, QString title)
{
    // Showing the same address and heading again emits nothing, though show() still selects the
    // tool.
    if (m_address == address && m_title == title)
        return;
    m_address = std::move(address);
    m_title = std::move(title);
    Q_EMIT changed();
}

} // namespace tavrin
