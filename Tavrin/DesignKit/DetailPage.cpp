#include "Tavrin/DesignKit/DetailPage.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>

namespace tavrin {

DetailPage::DetailPage(const QString& when, const QString& title, const std::optional<QString>& meta, QWidget* content,
                       QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* whenLine = new KitLabel(when);
    whenLine->setObjectName(QStringLiteral("when"));
    whenLine->points(11).tone(KitLabel::Tone::secondary);
    whenLine->setAlignment(Qt::AlignHCenter);
    // An empty line keeps its place, so every page's title starts at the same height.
    whenLine->setMinimumHeight(whenLine->fontMetrics().height());

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    titleBlock->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new KitLabel(title);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->points(28, QFont::Bold).wrapping();
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titleBlock->addWidget(titleLabel);
    if (meta) {
        auto* metaLine = new KitLabel(*meta);
        metaLine->setObjectName(QStringLiteral("meta"));
        metaLine->points(12).tone(KitLabel::Tone::secondary).wrapping();
        metaLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
        titleBlock->addWidget(metaLine);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);
    layout->addWidget(whenLine);
    layout->addLayout(titleBlock);
    if (content)
        layout->addWidget(content);
    layout->addStretch(1);
}

} // namespace tavrin
