/*
 * Shows one project's leftovers, looked up by path in the current disk report, and offers to queue
 * their removal. The constructor connects the report, the queue and the store's project changes to
 * refresh, which discards the content and builds either the leftovers' body or a notice. The
 * heading's button leads to askToFree, which looks the project up again and enqueues the work
 * after a yes. No project is kept between calls; only the path is.
 */
#include "Tavrin/Disk/Views/LeftoverPage.h"
#include "Tavrin/Disk/Views/FreeQuestion.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/MainWindow/ListHelpers.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AbbreviatedPath.h"
#include "common/Locations.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

LeftoverPage::LeftoverPage(WibbeltStore& store, DevSpaceStore& devSpace, QString path, QWidget* parent)
    : QWidget(parent), m_store(store), m_devSpace(devSpace), m_path(std::move(path)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("leftoverPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&devSpace, &DevSpaceStore::diskReportChanged, this, &LeftoverPage::refresh);
    connect(&devSpace.freeQueue(), &FreeQueue::jobsChanged, this, &LeftoverPage::refresh);
    // The store feeds just the Open Project link, so changes to other aspects need no rebuild.
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            refresh();
    });
    refresh();
}

// Paths are compared as they stand, so a trailing slash already finds nothing. The result is a
// copy and stays valid when the report is replaced.
std::optional<DiskWatch::ProjectSpace> LeftoverPage::projectOf(const DiskWatch::Report& report, const QString& path)
{
    for (const DiskWatch::ProjectSpace& project : report.projects)
        if (project.path == path)
            return project;
    return std::nullopt;
}

std::optional<QString> LeftoverPage::freeLabel(const DiskWatch::ProjectSpace& project, const FreeQueue& queue)
{
    const std::optional<FreeState> state = queue.state(project.path);
    // Any other state, or no job at all, brings the button back with the size from the report.
    if (state && (state->kind == FreeState::Kind::waiting || state->kind == FreeState::Kind::running))
        return std::nullopt;
    return QStringLiteral("Free Up ") + diskText::bytes(project.leftoverBytes()) + QStringLiteral("…");
}

QString LeftoverPage::inside(const DiskWatch::Leftover& leftover, const QString& projectPath)
{
    // The extra 1 skips the slash: with "/a/app" (6 characters) and "/a/app/node_modules", mid(7)
    // gives "node_modules". The leftover must lie below projectPath, which must not end in a
    // slash.
    return leftover.path.mid(projectPath.size() + 1);
}

QWidget* LeftoverPage::body(const DiskWatch::ProjectSpace& project)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const std::optional<QString> label = freeLabel(project, m_devSpace.freeQueue());
    column->addWidget(new PageHeading(QStringLiteral("Build leftovers"), label, [this] { askToFree(); }));
    for (const DiskWatch::Leftover& leftover : project.leftovers)
        column->addWidget(new PageLine({inside(leftover, project.path), diskText::bytes(leftover.bytes), true}));
    column->addWidget(prose(QStringLiteral("Git ignores these folders; the next build or install creates them again. "
                                           "The project itself stays untouched.")));
    if (const std::optional<QString> route = listHelpers::projectId(m_store.state().cachedFolders, m_path)) {
        auto* open = new LinkButton(QStringLiteral("Open Project"));
        open->setObjectName(QStringLiteral("leftoverOpenProject"));
        // The route is copied into the lambda, since the optional ends with this block.
        connect(open, &LinkButton::clicked, this, [this, route = *route] { m_store.setMainSelection(route); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
    return content;
}

void LeftoverPage::refresh()
{
    WidgetSwap::clear(*m_layout);
    const std::optional<DiskWatch::ProjectSpace> project = projectOf(m_devSpace.diskReport(), m_path);
    if (!project) {
        m_layout->addWidget(new DetailPage(QString(), QFileInfo(m_path).fileName(), std::nullopt,
                                           prose(QStringLiteral("Already freed."))));
        return;
    }
    m_layout->addWidget(
        new DetailPage(project->verdict, project->name, abbreviatedPath(m_path, locations::homeDir()), body(*project)));
}

void LeftoverPage::askToFree()
{
    // Looked up anew because the report may have changed since the button was drawn; a project
    // gone by then raises no question.
    const std::optional<DiskWatch::ProjectSpace> project = projectOf(m_devSpace.diskReport(), m_path);
    if (!project)
        return;
    const std::vector<FreeWork> works{FreeWork::leftovers(*project)};
    // The qualifier is needed because the member hides the free function of the same name. The
    // callback holds its own copy of `works`, as the local may be gone when the answer comes, and
    // the QPointer turns null if the page is deleted first.
    tavrin::askToFree(*this, works, [self = QPointer(this), works] {
        if (self)
            self->m_devSpace.enqueue(works);
    });
}

} // namespace tavrin
