#pragma once

// One advice on a rounded card: weight, title, what it changes, the folded why, risk and way
// back, and the button that asks before the change (its key goes to `perform`).

#include "Tavrin/Cloudflare/CloudflareCard.h"

#include <QWidget>

#include <functional>

namespace tavrin {

class CloudflareAdviceCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareAdviceCard)
public:
    CloudflareAdviceCard(const CloudflareCard& card, const std::function<void(const QString&)>& perform,
                         QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
