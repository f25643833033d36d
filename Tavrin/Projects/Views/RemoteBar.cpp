/*
 * Shows a count of GitHub-only repositories and a button that archives the proposed ones. The
 * page's rows come in through setRepos, which keeps the proposed subset for a later click. Whether
 * the button is visible depends on that subset, whether it is enabled on the running state in the
 * lifecycle reading, so the two are updated separately.
 */
#include "Tavrin/Projects/Views/RemoteBar.h"

#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"
#include "Tavrin/Projects/RemoteRepoTexts.h"
#include "Tavrin/Projects/Views/RemoteConfirmations.h"
#include "Tavrin/ReadModel/LifecycleReading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavrin {

RemoteBar::RemoteBar(const LifecycleReading& reading, LifecycleRequests& requests, QWidget* parent)
    : QWidget(parent), m_reading(reading), m_requests(requests)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    auto* icon = new SymbolIcon(QStringLiteral("icloud"), 14, true, this);
    icon->setTone(KitLabel::Tone::secondary);
    layout->addWidget(icon);
    m_text = lifecycleViews::styledLabel(QString(), TextStyle::callout, this, true);
    m_text->setWordWrap(false); // one line; the bar is as wide as the page
    layout->addWidget(m_text);
    m_archiveAll = new QPushButton(this);
    m_archiveAll->setToolTip(RemoteRepoTexts::archiveAllTip());
    layout->addWidget(m_archiveAll);
    layout->addStretch();
    // The proposals and the window are looked up at the click, so the question covers the latest
    // setRepos call and opens over the window the bar is in by then.
    connect(m_archiveAll, &QPushButton::clicked, this,
            [this] { RemoteConfirmations::askBulkArchive(m_requests, m_proposed, window()); });
    m_reading.watchRemoteArchive(this, [this] { updateRunning(); });
    // Hidden until setRepos brings at least one repository.
    setVisible(false);
    updateRunning();
}

void RemoteBar::setRepos(const std::vector<GitHubRepo>& repos, const QDateTime& now)
{
    m_proposed = RemoteRepoTexts::proposedForArchiving(repos, now);
    const auto proposed = qsizetype(m_proposed.size());
    m_text->setText(RemoteRepoTexts::bar(qsizetype(repos.size()), proposed));
    m_archiveAll->setText(RemoteRepoTexts::archiveAllButton(proposed));
    // With 5 repositories and 2 proposed, both bar and button show; with 5 and 0 only the text
    // does; with none the whole bar goes.
    m_archiveAll->setVisible(proposed > 0);
    setVisible(!repos.empty());
}

QString RemoteBar::text() const
{
    return m_text->text();
}

void RemoteBar::updateRunning()
{
    m_archiveAll->setEnabled(!m_reading.state().remoteArchiveRunning);
}

} // namespace tavrin
