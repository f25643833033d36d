/*
 * Lays out a bold label, a stretch that pushes everything after it to the right end, and an
 * optional button that runs the action.
 */
#include "Tavrin/DesignKit/PageHeading.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "common/PlatformText.h"

#include <QBoxLayout>

namespace tavrin {

PageHeading::PageHeading(const QString& text, const std::optional<QString>& trailing, std::function<void()> action,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* heading = new KitLabel(text);
    heading->points(15, QFont::Bold);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // A label without an action gets no button: calling an empty std::function would throw on the
    // click. The action moves into the connection and lives as long as that does.
    if (trailing && action) {
        auto* button = new LinkButton(PlatformText::onControl(*trailing));
        connect(button, &LinkButton::clicked, this, [action = std::move(action)] { action(); });
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
}

} // namespace tavrin
