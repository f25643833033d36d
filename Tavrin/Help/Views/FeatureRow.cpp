/*
 * Builds a card of labels and one button from its own copy of a feature, and paints the rounded
 * background itself. Everything shown is settled in the constructor. Afterwards a click on the
 * button is the one way out: it hands the stored feature to the stored callback.
 */
#include "Tavrin/Help/Views/FeatureRow.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

// Both arguments are moved into members, so the body has to read m_feature; the parameter has been
// moved from by then.
FeatureRow::FeatureRow(PelorRegister::Feature feature, bool isNew, bool found, Navigate navigate, QWidget* parent)
    : QFrame(parent), m_feature(std::move(feature)), m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("featureRow"));
    setAccessibleName(PlatformText::shown(m_feature.name));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(14);

    // This layout has no parent yet. Its labels become children of the row when outer takes it in
    // further down, and are deleted with the row from then on.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    auto* name = new QLabel(PlatformText::shown(m_feature.name));
    name->setObjectName(QStringLiteral("featureName"));
    name->setFont(bfont(this, TextStyle::headline));
    title->addWidget(name);
    if (isNew)
        title->addWidget(badge(QStringLiteral("New")));
    if (found) {
        auto* mark = new QLabel;
        mark->setObjectName(QStringLiteral("discoveredMark"));
        mark->setPixmap(Icons::pixmap(QStringLiteral("checkmark.circle.fill"), 14, Color::secondary(palette()),
                                      devicePixelRatioF()));
        mark->setToolTip(QStringLiteral("Already discovered"));
        title->addWidget(mark);
    }
    title->addStretch();
    texts->addLayout(title);

    auto* benefit = new QLabel(m_feature.benefit);
    benefit->setObjectName(QStringLiteral("featureBenefit"));
    benefit->setFont(bfont(this, TextStyle::body));
    benefit->setWordWrap(true);
    texts->addWidget(benefit);
    // The register names the places as the Mac does; the row names them as the window does.
    auto* path = new QLabel(PlatformText::shown(m_feature.location.path));
    path->setObjectName(QStringLiteral("featurePath"));
    path->setFont(bfont(this, TextStyle::caption));
    Color::setTextColor(path, Color::secondary(palette()));
    texts->addWidget(path);
    // Stretch 1 against the button's 0 gives the spare width to the texts.
    outer->addLayout(texts, 1);

    outer->addSpacing(8);
    auto* show = new QPushButton(QStringLiteral("Show Me"));
    show->setObjectName(QStringLiteral("showMe"));
    // Calling an empty std::function throws, so a row made without a callback ignores the click.
    connect(show, &QPushButton::clicked, this, [this] {
        if (m_navigate)
            m_navigate(m_feature);
    });
    outer->addWidget(show, 0, Qt::AlignTop);
}

QLabel* FeatureRow::badge(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("badge"));
    QFont font = bfont(label, TextStyle::caption2);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    // The selector goes by object name: renaming the label above without changing it here would
    // lose the background and the padding.
    label->setStyleSheet(QStringLiteral("QLabel#badge { background: %1; border-radius: 7px; padding: 1px 6px; }")
                             .arg(Color::css(Color::withOpacity(Color::secondary(label->palette()), 0.16))));
    return label;
}

void FeatureRow::paintEvent(QPaintEvent* event)
{
    // The card is filled before the base class paints, so that a frame, if one is set, lies on top
    // of it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(card, Color::primary(palette(), 0.04));
    QFrame::paintEvent(event);
}

} // namespace tavrin
