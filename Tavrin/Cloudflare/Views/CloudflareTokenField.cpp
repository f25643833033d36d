/*
 * Builds a small form with a password field and a Keep button, and passes what was typed to the
 * Cloudflare store. Clicking Keep and pressing Return both lead to the same slot, which empties
 * the field before the store has answered. The answer comes back asynchronously and does no more
 * here than switch the button on again.
 */
#include "Tavrin/Cloudflare/Views/CloudflareTokenField.h"

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

// The field and the button are created without a parent; adding their row to the layout installed
// on this widget makes them its children, so they are deleted with it.
CloudflareTokenField::CloudflareTokenField(CloudflareStore& cloudflare, QWidget* parent)
    : QWidget(parent), m_cloudflare(cloudflare), m_token(new QLineEdit), m_keep(new QPushButton(QStringLiteral("Keep")))
{
    setObjectName(QStringLiteral("cloudflareTokenField"));
    auto* heading = new KitLabel(QStringLiteral("Access from this desktop"));
    heading->points(15, QFont::DemiBold);
    auto* prose = new KitLabel(QStringLiteral(
        "Without Verwahrix, changes use an API token kept in this desktop’s keyring. Enter it once; an empty "
        "field removes it."));
    prose->points(13).wrapping().tone(KitLabel::Tone::secondary);
    m_token->setEchoMode(QLineEdit::Password);
    liveReachArea::secret(this); // Keep stores the field, an empty one removes the stored token
    m_token->setPlaceholderText(QStringLiteral("Cloudflare API token"));
    m_token->setAccessibleName(QStringLiteral("Cloudflare API token"));
    m_keep->setAccessibleName(QStringLiteral("Keep the Cloudflare token"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_token, 1);
    row->addWidget(m_keep);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(prose);
    layout->addLayout(row);
    connect(m_keep, &QPushButton::clicked, this, &CloudflareTokenField::keep);
    connect(m_token, &QLineEdit::returnPressed, this, &CloudflareTokenField::keep);
}

void CloudflareTokenField::keep()
{
    // Read before the clear below, which would otherwise leave an empty text, and an empty text
    // means removal.
    const QString token = m_token->text();
    // The typed token leaves the field at once; the store's answer goes to the status line.
    m_token->clear();
    // Off until the answer arrives: a second click meanwhile would send the field that has just
    // been emptied.
    m_keep->setEnabled(false);
    // The widget may be gone by the time the store answers, so the continuation holds a guarded
    // pointer and not this. It ignores the result, so the button returns after a refusal as well.
    QPointer<QPushButton> button(m_keep);
    m_cloudflare.keepToken(token).then([button](bool) {
        if (button)
            button->setEnabled(true);
    });
}

} // namespace tavrin
