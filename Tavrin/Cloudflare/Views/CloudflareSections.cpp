#include "Tavrin/Cloudflare/Views/CloudflareSections.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QVBoxLayout>

namespace tavrin::CloudflareSections {

QString key(const std::vector<CloudflareZoneSection>& sections)
{
    QString key;
    for (const CloudflareZoneSection& section : sections) {
        key += section.heading + u'\x1f' + section.link.value_or(QString()) + u'\x1f'
            + section.prose.value_or(QString()) + (section.busy ? u'1' : u'0') + section.after.value_or(QString())
            + u'\x1e';
        for (const CloudflareZoneLine& line : section.lines)
            key += line.text + u'\x1f' + line.note.value_or(QString()) + u'\x1f' + line.action.value_or(QString())
                + u'\x1f' + line.actionKey + u'\x1d';
    }
    return key;
}

QWidget* build(WibbeltStore& store, const std::vector<CloudflareZoneSection>& sections,
               const std::function<void(const QString&)>& perform, const std::optional<QUrl>& dashboard)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    for (const CloudflareZoneSection& section : sections) {
        auto* block = new QWidget;
        auto* stack = new QVBoxLayout(block);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        const QString linkKey = section.linkKey;
        stack->addWidget(new PageHeading(section.heading, section.link, [perform, linkKey] { perform(linkKey); }));
        if (section.prose)
            stack->addWidget(prose(*section.prose));
        for (const CloudflareZoneLine& line : section.lines) {
            const QString lineKey = line.actionKey;
            stack->addWidget(new PageLine({.text = line.text,
                                           .note = line.note,
                                           .monospaced = line.monospaced,
                                           .action = line.action,
                                           .perform = [perform, lineKey] { perform(lineKey); },
                                           .wrapNote = line.note.has_value()}));
        }
        if (section.busy)
            stack->addWidget(BusyMark::ring(14));
        if (section.after)
            stack->addWidget(prose(*section.after));
        layout->addWidget(block);
    }
    if (dashboard) {
        auto* open = new LinkButton(QStringLiteral("Open in Cloudflare"), 13);
        WibbeltStore* reached = &store;
        const QUrl url = *dashboard;
        QObject::connect(open, &LinkButton::clicked, open, [reached, url] { reached->desktop().openAddress(url); });
        layout->addWidget(open, 0, Qt::AlignLeft);
    }
    return column;
}

} // namespace tavrin::CloudflareSections
