/*
 * Switches between three stacked pages while a README is loaded by a coroutine. Asking for a
 * folder shows the waiting page and starts a numbered read; its result goes through showText,
 * which picks the panel or the missing line and then emits loaded.
 */
#include "Tavrin/Projects/Views/ReadmeTab.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/ReadmeLoading.h"
#include "Tavrin/Projects/Views/ReadmePanel.h"

#include <QPointer>
#include <QStackedLayout>

namespace tavrin {

ReadmeTab::ReadmeTab(DesktopOpener& desktop, QWidget* parent)
    : QWidget(parent),
      m_pages(new QStackedLayout(this)),
      m_waiting(new KitLabel(QStringLiteral("Reading the README…"))),
      m_missing(new KitLabel(QStringLiteral("This project has no README file in its root folder."))),
      m_panel(new ReadmePanel(desktop))
{
    m_waiting->style(TextStyle::callout).tone(KitLabel::Tone::secondary);
    m_waiting->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_missing->style(TextStyle::callout).tone(KitLabel::Tone::secondary).wrapping();
    m_missing->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_pages->addWidget(m_waiting);
    m_pages->addWidget(m_missing);
    m_pages->addWidget(m_panel);
}

void ReadmeTab::showFolder(const QString& folder)
{
    m_pages->setCurrentWidget(m_waiting);
    // The number marks the newest read: if folder A gets 1 and folder B gets 2, A's late result
    // finds 2 and is dropped.
    ++m_request;
    read(folder, m_request);
}

QCoro::Task<> ReadmeTab::read(QString folder, quint64 request)
{
    // Taken before the wait, because the tab may be destroyed during it; the pointer must be
    // tested before m_request is read.
    QPointer self(this);
    std::optional<QString> text = co_await ReadmeLoading::load(std::move(folder));
    // The tab went away, or another folder was asked for while this one was read.
    if (!self || m_request != request)
        co_return;
    showText(text);
}

void ReadmeTab::showText(const std::optional<QString>& text)
{
    // An empty README still counts as present and shows the panel; only an absent value means
    // missing.
    if (text) {
        m_panel->setText(*text);
        m_pages->setCurrentWidget(m_panel);
    } else {
        m_pages->setCurrentWidget(m_missing);
    }
    Q_EMIT loaded();
}

bool ReadmeTab::waiting() const
{
    return m_pages->currentWidget() == m_waiting;
}

bool ReadmeTab::showsMissing() const
{
    return m_pages->currentWidget() == m_missing;
}

} // namespace tavrin
