/*
 * Rebuilds the whole page for one route each time the steering or inventory data change, instead
 * of updating single labels. The constructor sets up the watchers and the first build; refresh()
 * derives the texts from the current activity entries and exchanges the page inside a layout that
 * stays.
 */
#include "Tavrin/Doorman/Views/GitHubActivityPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Doorman/ActivityEntries.h"
#include "Tavrin/Doorman/GitHubActivityText.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin {

GitHubActivityPage::GitHubActivityPage(WibbeltStore& store, QString route, QWidget* parent)
    : QWidget(parent), m_store(store), m_route(std::move(route)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    watchSteering(store, this, [this] { refresh(); });
    // The inventory reading may be absent; the page then follows the steering rows alone.
    if (const InventoryReading* inventory = ActivityEntries::inventory(store))
        inventory->watchInventory(this, [this] { refresh(); });
    refresh();
}

void GitHubActivityPage::refresh()
{
    // One moment serves both the entries' time window and the wording, so the two cannot disagree
    // about what is recent.
    const QDateTime now = steeringNow(m_store);
    const GitHubActivityText text = GitHubActivityText::of(
        m_route, ActivityEntries::ofStore(m_store, GitHubActivityText::windowDays, now), now);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    KitLabel* explanation = prose(
        QStringLiteral("This repository lives only on GitHub, not in a watch folder — someone "
                       "(another Mac, a cloud agent) worked there."));
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(explanation);
    // Without an address the page has no link, only the explanation.
    if (text.address) {
        auto* open = new LinkButton(QStringLiteral("Open on GitHub"), 13);
        open->setObjectName(QStringLiteral("openOnGitHub"));
        // The address is copied into the lambda because `text` ends with this call, while the
        // button lives until the next rebuild.
        connect(open, &QPushButton::clicked, this,
                [this, address = *text.address] { m_store.desktop().openAddress(address); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
    // The old page leaves the layout before the new one enters, otherwise each refresh would stack
    // another page below the last.
    WidgetSwap::clear(*m_layout);
    m_layout->addWidget(new DetailPage(text.when, text.title, text.meta, content));
}

} // namespace tavrin
