#pragma once

// The page of one kind of advice across the zones ("cf:advice:<key>"): the explanation once,
// the domains it affects with their state, the change log of the kind and the one button that
// applies it to every affected domain in a row after one question.

#include <QWidget>

namespace tavrin {

class CloudflareStore;
class DetailPage;
class PartSlot;
class WibbeltStore;

class CloudflareAdviceGroupPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareAdviceGroupPage)
public:
    CloudflareAdviceGroupPage(WibbeltStore& store, CloudflareStore& cloudflare, QString key, QWidget* parent = nullptr);

private:
    void refresh();
    void perform(const QString& key);
    void confirmAll();

    WibbeltStore& m_store;
    CloudflareStore& m_cloudflare;
    QString m_key;
    DetailPage* m_page;
    PartSlot* m_sections;
    bool m_applying = false;
    int m_done = 0;
};

} // namespace tavrin
