/*
 * Shows each listed panel in a real window at three combinations of width and text scale, saves a
 * picture of it and fails when a label's text does not fit. The data slot stores factories instead
 * of widgets, because one row builds its panel anew for each combination. showAndSave does the
 * showing, settling, sizing and saving, then hands the window to cutOffLabels. Its result is a
 * list of complaints, and an empty list means success. A platform on which windows really get
 * exposed is needed.
 */
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"
#include "Tavrin/Projects/DemandLook.h"
#include "Tavrin/Projects/Views/AnalysisCallToAction.h"
#include "Tavrin/Projects/Views/ArchDiagramView.h"
#include "Tavrin/Projects/Views/ArchPanel.h"
#include "Tavrin/Projects/Views/DeepAnalyzingBanner.h"
#include "Tavrin/Projects/Views/DeepHint.h"
#include "Tavrin/Projects/Views/DemandPanel.h"
#include "Tavrin/Projects/Views/ReadmePanel.h"
#include "Tavrin/Projects/Views/RoadmapPanel.h"
#include "Tavrin/Projects/Views/SetupCheckCard.h"
#include "Tavrin/Projects/Views/StackPanel.h"
#include "Tavrin/Projects/Views/ThreadsPanel.h"
#include "Tavrin/Projects/Views/TimelinePanel.h"
#include "tests/Tavrin/Projects/Panels/Views/CockpitFixture.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QBoxLayout>
#include <QDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tavrin;

using PanelFactory = std::function<QWidget*()>;
// The factory itself is the column's value, so std::function has to be known to QMetaType.
Q_DECLARE_METATYPE(PanelFactory)

namespace {

// A sample that mixes three heading levels, both bullet marks, a fenced block and plain paragraphs
// with bold, struck and linked text, so the picture shows them side by side.
const char* const screensReadme = "# Tavrin\n"
                                  "A tray app that keeps every side project **one click** from where you left it.\n"
                                  "## Install\n"
                                  "- Debian 12 with Qt 6.4: run `scripts/install-deps`\n"
                                  "* then `make run` — see [the guide](https://example.org/guide)\n"
                                  "```sh\n"
                                  "cmake --preset dev\n"
                                  "cmake --build --preset dev -j 3\n"
                                  "```\n"
                                  "### Notes\n"
                                  "Mail the maintainers at <mailto:dev@example.org>; ~~no~~ *some* support.\n";

// The labels whose text does not fit the room they were given: a wrapping label lower than
// its text needs at its width, or a one-line label narrower than its text (unless it cuts
// its text with an ellipsis on purpose).
QStringList cutOffLabels(QWidget& root)
{
    QStringList cut;
    for (KitLabel* label : root.findChildren<KitLabel*>()) {
        // Asks whether the label would show with the root, so one inside a hidden parent is
        // skipped too. An empty label has nothing to cut.
        if (!label->isVisibleTo(&root) || label->text().isEmpty())
            continue;
        // An Ignored horizontal policy is taken as the mark of a label that shortens its text
        // itself, so being narrower than its size hint is no error there.
        const bool elides = label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
        if (label->hasHeightForWidth()) {
            // For example, a text that needs 60 pixels of height at the label's width but was
            // given 40 is reported.
            if (label->height() < label->heightForWidth(label->width()))
                cut << label->text();
        } else if (!elides && label->width() < label->sizeHint().width()) {
            cut << label->text();
        }
    }
    return cut;
}

// Shows the panel in a window of its own at `width` and the height it asks for there, and
// keeps the picture as <build>/screenshots/<name>.png.
QStringList showAndSave(const PanelFactory& make, const QString& name, int width, double scale)
{
    QWidget window;
    window.setWindowTitle(name);
    // Set before the panel joins, so the panel is laid out with the scaled text size.
    Typography::apply(&window, scale);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    // The factory returns a widget without a parent. addWidget gives it to the window, which lives
    // on the stack and deletes the panel when this function returns.
    QWidget* panel = make();
    column->addWidget(panel);
    // Takes up spare height, so the panel is not stretched to fill the window.
    column->addStretch(1);
    // The 200 is provisional. The height the panel needs is known only after its labels have their
    // final fonts, so it is worked out further down.
    window.resize(width, 200);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {u"window not exposed"_qs};
    // Labels that joined the window take its text size when shown: let the layouts settle, and
    // the window take what the X server answered to its showing.
    QGuiApplication::sync();
    // Trouble with the window is reported through the same list as cut labels, so the caller fails
    // on either.
    if (!test::handleQueuedCalls(&window))
        return {u"the window's queued calls did not run"_qs};
    // Wrapping text makes the height depend on the width. The width includes the margins: at 500
    // the panel itself gets 500 - 2 * 16 = 468. A layout without such a dependency uses the size
    // hint, and the next line keeps the result from falling below the layout's minimum.
    const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(width) : window.sizeHint().height();
    window.resize(width, std::max(height, column->totalMinimumSize().height()));
    // The X server has the new size and the window has taken its word for it.
    QGuiApplication::sync();
    if (!test::handleQueuedCalls(&window))
        return {u"the window's queued calls did not run"_qs};
    const QString folder = test::buildDir() + u"/screenshots"_qs;
    QDir().mkpath(folder);
    const QImage image = window.grab().toImage();
    // The name alone decides the file, so a later run replaces the picture of an earlier one.
    if (image.isNull() || !image.save(folder + u'/' + name + u".png"_qs))
        return {u"not saved"_qs};
    // Measured at the same final size as the picture, so a reported label can be looked up in it.
    return cutOffLabels(window);
}

} // namespace

class PanelScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The report and the accent colour are captured by value, because the factories run after this
    // slot has returned. Several of them dereference optional sections of the report, so the
    // fixture has to keep those sections filled.
    void everyPanelFitsAtAWideAndANarrowWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PanelFactory>("make");
        const ReEntryReport report = test::cockpitReport();
        const QColor accent(0x0a, 0x84, 0xff);
        QTest::newRow("timeline") << u"timeline"_qs
                                  << PanelFactory([=] { return new TimelinePanel(*report.lastState); });
        QTest::newRow("threads") << u"threads"_qs << PanelFactory([=] { return new ThreadsPanel(*report.threads); });
        QTest::newRow("architecture") << u"architecture"_qs
                                      << PanelFactory([=] { return new ArchPanel(*report.architecture); });
        QTest::newRow("stack") << u"stack"_qs
                               << PanelFactory([=] { return new StackPanel(*report.stack, *report.history); });
        QTest::newRow("roadmap") << u"roadmap"_qs << PanelFactory([=] { return new RoadmapPanel(*report.roadmap); });
        QTest::newRow("readme") << u"readme"_qs << PanelFactory([] {
            // Static, so it outlives the factory call and is still there while the panel is on
            // screen.
            static test::FakeDesktopOpener desktop; // the picture opens nothing
            return new ReadmePanel(desktop, QString::fromUtf8(screensReadme));
        });
        QTest::newRow("deepBanner") << u"deepBanner"_qs << PanelFactory([] {
            const QUuid id = QUuid::createUuid();
            auto* banner = new DeepAnalyzingBanner(id);
            // The entry is stored under the banner's own id, otherwise the fallback would show.
            // The line is long on purpose for a test of fit: at 500 it has far less room than at
            // 870.
            banner->setProgress({{id,
                                  u"Werkzeug: Read Tavrin/Projects/Views/ArchDiagramCanvas.cpp and the layout it "
                                  "draws from, then the tests of the squarified treemap and the report fixture"_qs}});
            return banner;
        });
        QTest::newRow("deepHint") << u"deepHint"_qs << PanelFactory([] { return new DeepHint; });
        QTest::newRow("setupCheck") << u"setupCheck"_qs
                                    << PanelFactory([=] { return new SetupCheckCard(*report.setupCheck); });
        QTest::newRow("setupCheckRunning")
            << u"setupCheckRunning"_qs << PanelFactory([=] { return new SetupCheckCard(*report.setupCheck, true); });
        QTest::newRow("treemap") << u"treemap"_qs << PanelFactory([] {
            // Each entry is a tag with its capabilities and its projects. The counts run from 14
            // down to 0, so large tiles, very small ones and a tag without capabilities meet in
            // one map.
            auto* map = new CapabilityHeatmap({{u"authentication"_qs, 14, 6},
                                               {u"sync"_qs, 11, 5},
                                               {u"markdown"_qs, 9, 3},
                                               {u"git"_qs, 8, 7},
                                               {u"notifications"_qs, 6, 2},
                                               {u"payments"_qs, 5, 1},
                                               {u"search"_qs, 4, 4},
                                               {u"charts"_qs, 3, 2},
                                               {u"i18n"_qs, 2, 1},
                                               {u"ocr"_qs, 1, 1},
                                               {u"webhooks"_qs, 1, 1},
                                               {u"ci"_qs, 0, 1}});
            // Gives the map the same height at each of the widths.
            map->setFixedHeight(430);
            return map;
        });
        QTest::newRow("architectureMap") << u"architectureMap"_qs << PanelFactory([=] {
            return new ArchDiagramView(*report.architecture, *report.edges, accent);
        });
        // The same layers without connections, the case in which the view shows its edge hint.
        QTest::newRow("architectureMapNoEdges")
            << u"architectureMapNoEdges"_qs
            << PanelFactory([=] { return new ArchDiagramView(*report.architecture, {}, accent); });
        QTest::newRow("demand") << u"demand"_qs << PanelFactory([=] { return new DemandPanel(report.demand); });
        QTest::newRow("demandRunning") << u"demandRunning"_qs
                                       << PanelFactory([=] { return new DemandPanel(report.demand, true); });
        // Without a verdict the panel offers its call to action. The row after it shows that state
        // while an assessment runs.
        QTest::newRow("demandCallToAction") << u"demandCallToAction"_qs << PanelFactory([] { return new DemandPanel; });
        QTest::newRow("demandCallToActionRunning")
            << u"demandCallToActionRunning"_qs << PanelFactory([] { return new DemandPanel(std::nullopt, true); });
        QTest::newRow("potentialCallToAction")
            << u"potentialCallToAction"_qs
            << PanelFactory([] { return new AnalysisCallToAction(DemandLook::potentialCallToAction()); });
    }

    void everyPanelFitsAtAWideAndANarrowWidth()
    {
        QFETCH(QString, name);
        QFETCH(PanelFactory, make);
        // The report column of a 1440-point window, and of the window at its minimum size, there
        // also at a larger interface text size.
        struct Screen {
            // The width of the whole window, margins included.
            int width;
            double scale;
            // Keeps the three pictures of a panel apart: "timeline" gives
            // ReportPanels-timeline-870, -500 and -500-scaled. The names in the table must differ
            // for the same reason.
            QString suffix;
        };
        for (const Screen& screen :
             {Screen{870, 1.0, u"-870"_qs}, Screen{500, 1.0, u"-500"_qs}, Screen{500, 1.3, u"-500-scaled"_qs}}) {
            const QStringList cut = showAndSave(make, u"ReportPanels-"_qs + name + screen.suffix, screen.width,
                                                screen.scale);
            // QFAIL leaves the slot, so the first combination that fails ends the row and the
            // remaining ones are neither shown nor saved.
            if (!cut.isEmpty())
                QFAIL(qPrintable(u"cut off at "_qs + screen.suffix + u": "_qs + cut.join(u" | "_qs)));
        }
    }
};

TAVRIN_TEST(PanelScreensTest)

#include "PanelScreensTest.moc"
