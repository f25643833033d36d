/*
 * Builds the page once in its constructor and fills in the date later, each time the page is
 * shown. Whether the path may be used at all is settled at construction and gates both the button
 * and the date reading. The date comes from the hygiene store through a coroutine that may finish
 * after the page is gone.
 */
#include "Tavrin/Hygiene/Views/OhneGitPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Hygiene/HygieneProjects.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/CleanupRows.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/Hygiene/Views/OhneGitRows.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AbbreviatedPath.h"
#include "common/Locations.h"
#include "common/PlatformText.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Everything is taken by value because the coroutine outlives the call that started it: path and
// callback are kept in its frame, and the two guarded pointers turn null when their objects are
// destroyed.
QCoro::Task<> readDate(QPointer<OhneGitPage> page, QPointer<HygieneStore> hygiene, QString path,
                       std::function<void(std::optional<QDateTime>)> show)
{
    if (!hygiene)
        co_return;
    QCoro::Task<std::optional<QDateTime>> reading = hygiene->modifiedAt(path);
    const std::optional<QDateTime> modified = co_await reading;
    // The callback holds the page's plain `this`, so it may run only while the page still exists.
    if (page)
        show(modified);
}

} // namespace

// `m_allowed` is computed from `m_path`, not from `path`, which has been moved from by then;
// `m_path` must therefore stay declared before it.
OhneGitPage::OhneGitPage(WibbeltStore& store, HygieneStore& hygiene, QString path, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_hygiene(hygiene),
      m_path(std::move(path)),
      m_allowed(CleanupRows::insideWatchFolder(m_path,
                                               HygieneProjects::watchFolderPaths(store.state().config.watchedFolders))),
      m_show(new LinkButton(PlatformText::shown(QStringLiteral("Show in Finder"))))
{
    setObjectName(QStringLiteral("ohneGitPage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(hygieneProse(
        QStringLiteral("This folder has no Git history, so Tavrin can’t tell how alive it is and makes no proposal.")));
    column->addWidget(m_show, 0, Qt::AlignLeft);
    m_page = new DetailPage(QString(), QFileInfo(m_path).fileName(), abbreviatedPath(m_path, locations::homeDir()),
                            content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    m_show->setEnabled(m_allowed);
    connect(m_show, &LinkButton::clicked, this, [this] {
        if (m_allowed)
            m_store.desktop().openFolder(m_path);
    });
}

void OhneGitPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_allowed)
        return;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    readDate(this, &m_hygiene, m_path, [this](std::optional<QDateTime> modified) {
        m_when = OhneGitRows::when(modified, m_store.now());
        m_page->setWhen(m_when);
    });
}

} // namespace tavrin
