// Opening a project's report page with a full analysis report (every section filled: vision,
// health, six radars, git, findings, next step), from building the page until its first paint
// has ended, at the width of the main window's detail column. The peer is the plainest page
// that shows the same texts: one QLabel per text of the report in a column, built and painted
// the same way. The page builds the sections below its first screen right after its first paint;
// a second figure takes the time until every section is built. Neither side reads a file: the record is in the store's
// row already (the store reads records on a worker). Aim: under 50 ms to the first paint.

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Projects/Views/ProjectReportPage.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavrin;

namespace {

constexpr int pageWidth = 760;
const int openings = tavrin::bench::sized(30, 2);

// Ends when the watched widget has been painted once.
class FirstPaint final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

WibbeltData fullRecord()
{
    QFile file(QStringLiteral(TAVRIN_REPORT_FIXTURE));
    if (!file.open(QIODevice::ReadOnly))
        bench::fail(QStringLiteral("cannot read ") + file.fileName());
    WibbeltData record;
    record.report = ReEntryReport::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    record.git.isRepo = true;
    record.git.currentBranch = QStringLiteral("feature/three-way-merge");
    record.git.lastCommitMessage = QStringLiteral("sync: three-way merge skeleton");
    record.git.totalCommits = 418;
    return record;
}

// The report's texts, as many as the page shows.
QStringList reportTexts(const ReEntryReport& report)
{
    QStringList texts{report.vision.value_or(QString()), report.reEntryAction.value_or(QString()),
                      report.reEntryWhy.value_or(QString())};
    const auto add = [&texts](const std::vector<DimensionScore>& dimensions) {
        for (const DimensionScore& d : dimensions)
            texts << d.label << QString::number(d.value) << d.gap;
    };
    add(report.dimensions.value_or(std::vector<DimensionScore>{}));
    add(report.potential->idee);
    add(report.potential->problem);
    add(report.potential->business);
    add(report.potential->architektur.value_or(std::vector<DimensionScore>{}));
    add(report.implementation->dimensions);
    for (const ScoreDimension& part : report.scoreBreakdown.value_or(std::vector<ScoreDimension>{}))
        texts << part.label << QString::number(part.value);
    for (const QString& finding : report.implementation->befunde.value_or(std::vector<QString>{}))
        texts << finding;
    return texts;
}

QWidget* plainPage(const QStringList& texts)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (const QString& text : texts) {
        auto* label = new QLabel(text, page);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    return page;
}

using Finished = std::function<bool(QWidget*)>;

// Milliseconds from building the page in a shown scroll area until it was painted once and
// `finished` says it is whole.
double openAndPaint(QScrollArea& area, const std::function<QWidget*()>& build, const Finished& finished)
{
    QElapsedTimer clock;
    clock.start();
    QWidget* page = build();
    FirstPaint paint;
    page->installEventFilter(&paint);
    area.setWidget(page);
    while (!paint.painted || !finished(page)) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 10000)
            bench::fail(QStringLiteral("the page was never painted"));
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    page->removeEventFilter(&paint);
    delete area.takeWidget();
    return ms;
}

double bestOf(QScrollArea& area, const std::function<QWidget*()>& build, const Finished& finished)
{
    double best = 1e9;
    for (int run = 0; run < openings; ++run)
        best = std::min(best, openAndPaint(area, build, finished));
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::isolateHome(bench::scratchDir());
    bench::header(QStringLiteral("report_page: the project report page with a full report, built and painted once in "
                                 "a shown scroll area %1 px wide (best of %2); peer: one QLabel per report text in a "
                                 "column, built and painted the same way")
                      .arg(pageWidth)
                      .arg(openings));

    DecisionLedgerStore ledger(QDir(bench::scratchDir()).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.attach<SteeringStore>();
    store.attach<LifecycleStore>();
    store.attach<AnalysisStore>();
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = QStringLiteral("notes");
    row.path = bench::scratchDir() + QStringLiteral("/notes");
    row.data = fullRecord();
    const QStringList texts = reportTexts(*row.data->report);
    store.setCachedFolders({row});

    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(pageWidth, 900);
    area.show();
    QCoreApplication::processEvents();

    const auto reportPage = [&] { return new ProjectReportPage(store, row.id, ProjectTab::Bericht); };
    const Finished painted = [](QWidget*) { return true; };
    // Every section built (the page builds those below the first screen after its first paint).
    const Finished whole = [](QWidget* page) { return static_cast<ProjectReportPage*>(page)->complete(); };
    const double system = bestOf(area, reportPage, painted);
    const double wholeSystem = bestOf(area, reportPage, whole);
    const double peer = bestOf(
        area, [&] { return plainPage(texts); }, painted);
    const QString labels = QStringLiteral("%1 plain labels").arg(texts.size());
    bench::report(QStringLiteral("open report page to first paint"), system / 1000.0, peer / 1000.0, labels,
                  bench::Aim::reference(QStringLiteral("under 0.050 s")));
    bench::report(QStringLiteral("open report page until every section is built"), wholeSystem / 1000.0, peer / 1000.0,
                  labels, bench::Aim::reference(QStringLiteral("none; for comparison")));
    return system < 50.0 ? 0 : 1;
}
