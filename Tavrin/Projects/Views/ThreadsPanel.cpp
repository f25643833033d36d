/*
 * Builds a card with one row per open thread: an icon beside a title over a subtitle. The
 * constructor and setThreads store the list first and then call fill, which makes new widgets from
 * m_threads and hands them to showRows.
 */
#include "Tavrin/Projects/Views/ThreadsPanel.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/Views/BoxWidget.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

// The row comes back without a parent, so the caller must pass it on to an owner.
QWidget* threadRow(const OpenThread& thread)
{
    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new KitLabel(thread.icon);
    icon->style(TextStyle::title3);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    const BoxWidget texts = BoxWidget::column(1);
    auto* title = new KitLabel(thread.title);
    title->style(TextStyle::subheadline, QFont::Medium).wrapping();
    auto* subtitle = new KitLabel(thread.subtitle);
    subtitle->style(TextStyle::caption).tone(KitLabel::Tone::tertiary).maxLines(1);
    subtitle->setToolTip(thread.subtitle);
    // One line cut with an ellipsis: the label may be narrower than its text.
    subtitle->setMinimumWidth(1);
    // Ignored drops the text's width from the layout's reckoning, so a long subtitle does not
    // widen the card.
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts.layout->addWidget(title);
    texts.layout->addWidget(subtitle);
    row->addWidget(texts.widget, 1);
    return rowWidget;
}

} // namespace

ThreadsPanel::ThreadsPanel(std::vector<OpenThread> threads, QWidget* parent)
    : ReportCard(QStringLiteral("Open threads"), QStringLiteral("What was unresolved when you left."), 12, parent),
      m_threads(std::move(threads))
{
    fill();
}

void ThreadsPanel::setThreads(std::vector<OpenThread> threads)
{
    // An equal list keeps the existing row widgets instead of rebuilding them.
    if (threads == m_threads)
        return;
    m_threads = std::move(threads);
    fill();
}

void ThreadsPanel::fill()
{
    std::vector<QWidget*> rows;
    for (const OpenThread& item : m_threads)
        rows.push_back(threadRow(item));
    showRows(rows);
}

} // namespace tavrin
