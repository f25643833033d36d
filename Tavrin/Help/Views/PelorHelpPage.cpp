/*
 * Keeps exactly one widget in its layout, either the help view or the notice that there is none,
 * and replaces it whenever the host signals a new start.
 */
#include "Tavrin/Help/Views/PelorHelpPage.h"

#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/Help/Views/PelorHelpView.h"

#include <QVBoxLayout>

namespace tavrin {

PelorHelpPage::PelorHelpPage(PelorHost& host, WibbeltStore& store, QWidget* parent)
    : QWidget(parent), m_host(host), m_store(store)
{
    setObjectName(QStringLiteral("helpPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_host, &PelorHost::startChanged, this, &PelorHelpPage::rebuild);
    rebuild();
}

void PelorHelpPage::rebuild()
{
    // The old view goes with everything it had been set to; the new one begins with the host's
    // start tab and query.
    WidgetSwap::clear(*layout());
    // Reset before the early return below, so that view() does not hand out the removed widget.
    m_view = nullptr;
    if (!m_host.library()) {
        layout()->addWidget(new EmptyTabState(QStringLiteral("questionmark.circle"),
                                              QStringLiteral("Help Not Available"),
                                              QStringLiteral("This version’s register can’t be read.")));
        return;
    }
    m_view = new PelorHelpView(*m_host.library(), m_host.progress(), m_host.startTab(), m_host.startQuery(),
                               [this](const PelorRegister::Feature& feature) { m_host.navigate(feature, m_store); });
    layout()->addWidget(m_view);
}

} // namespace tavrin
