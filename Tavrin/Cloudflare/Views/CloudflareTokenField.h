#pragma once

// The about page's field for an API token that this desktop keeps in its keyring: entered
// once, it lets changes run without the secrets runner. The field never shows a kept token;
// an empty field removes it.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tavrin {

class CloudflareStore;

class CloudflareTokenField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareTokenField)
public:
    explicit CloudflareTokenField(CloudflareStore& cloudflare, QWidget* parent = nullptr);

private:
    void keep();

    CloudflareStore& m_cloudflare;
    QLineEdit* m_token;
    QPushButton* m_keep;
};

} // namespace tavrin
