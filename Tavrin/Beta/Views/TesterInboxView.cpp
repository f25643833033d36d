#include "Tavrin/Beta/Views/TesterInboxView.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Overlay/QVNMyBugsView.h"
#include "QuillonKit/Views/Overlay/QVNNotificationsView.h"
#include "QuillonKit/Views/Overlay/QVNTesterDashboardView.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TesterInboxView::TesterInboxView(QuillonKitService& service, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("beta.inbox"));
    setMinimumSize(460, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("beta.inbox.tabs"));
    const QColor ink = Color::secondary(palette());
    const auto icon = [&ink](const char* symbol) {
        return QIcon(Icons::pixmap(QString::fromLatin1(symbol), 16, ink, 2.0));
    };
    // The inbox is a page, not a sheet: the dashboard in its tab has nothing to close.
    // In the language of the kit's own texts inside the tabs.
    using quillon::QVNL10n;
    // The tabs read the service's kit each time they load.
    const quillon::KitSource kit = service.context().kitSource();
    tabs->addTab(new quillon::QVNTesterDashboardView(kit, nullptr), icon("chart.bar"),
                 QVNL10n::text(u"My Testing", u"Mein Testing"));
    tabs->addTab(new quillon::QVNMyBugsView(kit), icon("ladybug"), QVNL10n::text(u"My Reports", u"Meine Reports"));
    tabs->addTab(new quillon::QVNNotificationsView(kit), icon("bell"), QVNL10n::text(u"Notices", u"Hinweise"));
    layout->addWidget(tabs);
}

} // namespace tavrin
