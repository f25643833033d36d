/*
 * Drives the whole brain page with clicks, a drag, typing and menu options over a small portfolio
 * in a fixture store. Brain joins that store with a BrainStore, whose graph is built once the page
 * is shown; the build ends later, so the checks wait for it before they read nodes. Map, list,
 * inspector and page have to agree on one selection at each step. Theme runs go to a fake provider
 * whose answers are set beforehand. The last check needs no page and awaits the store's theme run
 * directly.
 */
#include "Tavrin/Brain/Views/BrainPage.h"
#include "Tavrin/Brain/BrainStore.h"
#include "Tavrin/Brain/Views/BrainInspector.h"
#include "Tavrin/Brain/Views/BrainMap.h"
#include "Tavrin/Brain/Views/BrainStyle.h"
#include "Tavrin/DesignKit/ActionIcon.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using test::FakeAIProvider;
using test::StoreFixture;

namespace {

// A node's fill as drawn (nine parts colour, one part background).
QColor solid(const QWidget* map, const QColor& color)
{
    // The same mix as painting with an alpha of 0.9, rounded to the nearest: 48 over a background
    // of 255 gives 43.2 + 25.5, so 69.
    const QColor base = map->palette().base().color();
    const auto mix = [](int a, int b) { return int(a * 0.9 + b * 0.1 + 0.5); };
    return QColor(mix(color.red(), base.red()), mix(color.green(), base.green()), mix(color.blue(), base.blue()));
}

// The tolerance of 10 per channel fits that mix: an edge whose channel is 100 away from the
// background shifts the dot's colour by a tenth of it, 10.
bool near(const QColor& a, const QColor& b)
{
    // An edge under the dot shows through its tenth.
    return std::abs(a.red() - b.red()) <= 10 && std::abs(a.green() - b.green()) <= 10
        && std::abs(a.blue() - b.blue()) <= 10;
}

// Worked out during static initialisation, before a test runs, from a node with nothing but its
// kind set. BrainStyle::color() has to manage with that.
const QColor technology = [] {
    BrainGraph::Node node;
    node.kind = BrainGraph::NodeKind::Technik;
    return BrainStyle::color(node);
}();

void writeFile(const QString& path, const QByteArray& content)
{
    // QFile does not create missing folders, so the path is made first. A failed QVERIFY returns
    // from this helper only, which is also why it has to return void.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

FolderCache cachedProject(const QString& root, const QString& name, QStringList tags)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = root + u'/' + name;
    // data is an optional that starts out empty, so it needs a value before the report can be
    // stored through it.
    row.data = WibbeltData{};
    ReEntryReport report;
    report.capabilities = std::vector<Capability>{{name + u" core"_qs, {}, {tags.begin(), tags.end()}}};
    // This line comes back in the prompt of a theme run, as "ledger: ledger in one line".
    report.vision = name + u" in one line"_qs;
    row.data->report = report;
    return row;
}

// The fixture portfolio: three projects sharing capability tags, two of them paying through
// the same package, two on their own.
std::vector<FolderCache> portfolio(const QString& root)
{
    writeFile(root + u"/ledger/package.json"_qs, R"({"dependencies":{"stripe":"^14"}})");
    writeFile(root + u"/shelf/package.json"_qs, R"({"devDependencies":{"stripe":"^14"}})");
    // Links that follow: ledger 3 (qt, sqlite, stripe), each of those technologies 2, courier,
    // pixel and shelf 1, lonely 0. docker is on shelf alone and gets no node, which leaves five
    // projects and three technologies. stripe counts from dependencies and devDependencies alike.
    return {cachedProject(root, u"ledger"_qs, {u"sqlite"_qs, u"qt"_qs}), cachedProject(root, u"courier"_qs, {u"qt"_qs}),
            cachedProject(root, u"pixel"_qs, {u"sqlite"_qs}), cachedProject(root, u"lonely"_qs, {}),
            cachedProject(root, u"shelf"_qs, {u"docker"_qs})};
}

QLabel* label(const QWidget& page, const QString& name)
{
    // Gives null when no label has the name; callers use the result directly, so the name must
    // exist.
    return page.findChild<QLabel*>(name);
}

QAction* showOption(const QWidget& page, const QString& text)
{
    // The action is found by its visible text and used without opening the menu, so no popup has
    // to be shown or closed.
    for (QAction* action : page.findChild<QToolButton*>(u"brainShow"_qs)->menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList listTitles(const QWidget& page)
{
    // Reads the first column of the model from top to bottom, so callers check the order of the
    // rows as well as their titles.
    const QAbstractItemModel* model = page.findChild<QTableView*>(u"brainList"_qs)->model();
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->index(row, 0).data().toString();
    return titles;
}

QString inspectorTitle(const QWidget& page)
{
    const auto* inspector = page.findChild<BrainInspector*>();
    // An empty result means that the inspector is closed. isVisible() is also false while the page
    // itself is not shown, so the page must be shown first.
    if (!inspector->isVisible())
        return {};
    return inspector->widget()->findChild<QLabel*>(u"brainInspectorTitle"_qs)->text();
}

// fixture has to be declared before brain: the BrainStore is built on its store and must be
// destroyed before it.
struct Brain {
    StoreFixture fixture;
    BrainStore brain{fixture.store()};

    Brain()
    {
        // The topics file lies under the fixture's own root, so a theme run writes nothing
        // elsewhere.
        brain.setTopicsPath(fixture.root() + u"/support/brain-topics.json"_qs);
        fixture.store().setCachedFolders(portfolio(fixture.root()));
    }
    QString path(const QString& name) const { return fixture.root() + u'/' + name; }
    // Project nodes are named after their folder, "p:" and the path. path() must therefore build
    // the same string as cachedProject().
    QString id(const QString& name) const { return u"p:"_qs + path(name); }
};

} // namespace

class BrainPageTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapSelectionAndSearch()
    {
        Brain fixture;
        BrainPage page(fixture.brain);
        page.resize(1100, 720);
        page.show(); // builds the brain
        // The second condition keeps the wait from ending before a build has delivered any nodes.
        QTRY_VERIFY(!fixture.brain.building() && !fixture.brain.graph().nodes.empty());
        // Five projects, qt and sqlite from the tags, stripe from the package lists.
        QCOMPARE(fixture.brain.graph().nodes.size(), size_t(8));
        QCOMPARE(label(page, u"brainSummary"_qs)->text(), u"5 projects · 3 technology · no themes yet"_qs);
        QVERIFY(!label(page, u"brainProgress"_qs)->isVisible());
        QVERIFY(!page.showsList());
        QVERIFY(page.findChild<QToolButton*>(u"brainModeMap"_qs)->isChecked());

        auto* map = page.findChild<BrainMap*>();
        QVERIFY(map);
        const QImage shot = page.grab().toImage();
        // The variable must be set. An unset one reads as an empty string, the folder becomes
        // "/screenshots", and the save below is what decides whether the check goes on.
        const QString folder = qEnvironmentVariable("TAVRIN_BUILD_DIR") + u"/screenshots"_qs;
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + u"/brain-page.png"_qs));
        // The legend at the lower left and a node's fill stand in the colours the list uses.
        const auto legend = BrainStyle::legend();
        QCOMPARE(legend.size(), 8u);
        QCOMPARE(legend[4].label, u"Undecided"_qs);
        for (int at : {0, 4, 6}) {
            // legendDot() is in the map's coordinates and the picture is of the page, so the point
            // is mapped over. It is then used as a pixel position as it stands, which fits a
            // device pixel ratio of 1.
            QCOMPARE(shot.pixelColor(map->mapTo(&page, map->legendDot(at).toPoint())), legend[std::size_t(at)].color);
            QVERIFY(map->legendDot(at).y() > map->height() - 40);
        }
        const QPointF qt = *map->pointOf(u"t:qt"_qs);
        const QColor drawn = shot.pixelColor(map->mapTo(&page, qt.toPoint()));
        // Compared with some tolerance, unlike the legend, because the dot lets a tenth of what
        // lies below it show through.
        QVERIFY2(near(drawn, solid(map, technology)),
                 qPrintable(drawn.name() + u" against "_qs + solid(map, technology).name()));

        // A click on a dot selects it and opens the inspector beside the map.
        const QPointF ledger = *map->pointOf(fixture.id(u"ledger"_qs));
        // One click is checked in four places: the map, the page, the inspector's title and its
        // width.
        QTest::mouseClick(map, Qt::LeftButton, {}, ledger.toPoint());
        QCOMPARE(map->selected(), std::optional(fixture.id(u"ledger"_qs)));
        QCOMPARE(page.selected(), map->selected());
        QCOMPARE(inspectorTitle(page), u"ledger"_qs);
        QCOMPARE(page.findChild<BrainInspector*>()->width(), BrainInspector::panelWidth);
        QVERIFY(page.grab().save(folder + u"/brain-page-selected.png"_qs));
        // A click on empty space clears it and closes the inspector.
        QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(2, map->height() - 2));
        // The click went to the lower left corner, two pixels in from the edges, where no dot
        // lies.
        QVERIFY(!map->selected());
        QCOMPARE(inspectorTitle(page), QString());

        // The zoom buttons at the lower right: in twice, then back to the whole brain.
        const auto button = [map](const QString& symbol) {
            // The buttons are looked up by symbol, as their names and tooltips are what is checked
            // next.
            for (ActionIcon* each : map->findChildren<ActionIcon*>())
                if (each->icon() == symbol)
                    return each;
            // The cast gives both return statements the same type, without which the lambda's
            // return type could not be deduced.
            return static_cast<ActionIcon*>(nullptr);
        };
        ActionIcon* in = button(u"plus.magnifyingglass"_qs);
        QVERIFY(in);
        // Only "Fit to View" has a tooltip; each has a name that a screen reader says.
        QCOMPARE(in->toolTip(), QString());
        QCOMPARE(in->accessibleName(), u"Zoom In"_qs);
        QCOMPARE(button(u"minus.magnifyingglass"_qs)->toolTip(), QString());
        QCOMPARE(button(u"minus.magnifyingglass"_qs)->accessibleName(), u"Zoom Out"_qs);
        QCOMPARE(button(u"arrow.up.left.and.down.right.magnifyingglass"_qs)->toolTip(), u"Fit to View"_qs);
        const QPoint corner = in->mapTo(map, QPoint(0, 0));
        QVERIFY(corner.x() > map->width() / 2 && corner.y() > map->height() / 2);
        // The map widens when the inspector closes, but the layout would apply that later. Points
        // measured before it would belong to the narrower map, and the comparison with home below
        // would fail.
        page.layout()->activate(); // the inspector has gone with the selection
        const QPointF home = *map->pointOf(u"t:qt"_qs);
        const QPointF centre = map->rect().center();
        const double before = QLineF(centre, *map->pointOf(u"t:qt"_qs)).length();
        in->click();
        in->click();
        QCOMPARE(map->zoom(), 1.4 * 1.4);
        // Two steps make 1.4 * 1.4 = 1.96, so a point 100 from the centre moves to 196. The bound
        // of 1.9 leaves a little room.
        QVERIFY(QLineF(centre, *map->pointOf(u"t:qt"_qs)).length() > before * 1.9);
        button(u"arrow.up.left.and.down.right.magnifyingglass"_qs)->click();
        QCOMPARE(map->zoom(), 1.0);
        QCOMPARE(*map->pointOf(u"t:qt"_qs), home);
        // A drag pans and selects nothing.
        QTest::mousePress(map, Qt::LeftButton, {}, QPoint(20, 20));
        // The event is built by hand to say that the left button is held during the move: NoButton
        // is what changed, LeftButton is what is down.
        QMouseEvent moved(QEvent::MouseMove, QPointF(70, 50), map->mapToGlobal(QPointF(70, 50)), Qt::NoButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(map, &moved);
        QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(70, 50));
        // From (20, 20) to (70, 50) is a shift of (50, 30), and each point moves by just that.
        QCOMPARE(*map->pointOf(u"t:qt"_qs), home + QPointF(50, 30));
        QVERIFY(!map->selected());
        button(u"arrow.up.left.and.down.right.magnifyingglass"_qs)->click();

        // A search selects the first node whose title holds the text.
        page.findChild<QLineEdit*>(u"brainSearch"_qs)->setText(u"SQL"_qs);
        // "SQL" finds sqlite, so case is ignored. The selection is there as soon as the text is
        // set, with no wait.
        QCOMPARE(map->selected(), std::optional(u"t:sqlite"_qs));
        QCOMPARE(inspectorTitle(page), u"sqlite"_qs);
        QVERIFY(!label(page, u"brainProgress"_qs)->isVisible()); // typing builds nothing
        // A neighbour of the found node that does not match is drawn faint; without a search it is not.
        const auto qtFill = [&] {
            // Without this the picture and pointOf() could belong to two different widths of the
            // map.
            page.layout()->activate(); // the inspector comes and goes with the selection
            const QImage image = page.grab().toImage();
            return image.pixelColor(map->mapTo(&page, map->pointOf(u"t:qt"_qs)->toPoint()));
        };
        page.findChild<QLineEdit*>(u"brainSearch"_qs)->setText(u" ledg "_qs);
        QCOMPARE(map->selected(), std::optional(fixture.id(u"ledger"_qs)));
        // qt is a neighbour of ledger, so the selection alone would leave it bright. It is faint
        // because its title does not hold "ledg".
        QVERIFY(!near(qtFill(), solid(map, technology)));
        page.findChild<QLineEdit*>(u"brainSearch"_qs)->clear();
        // Clearing the search takes back the selection it made.
        QVERIFY(!map->selected());
        QVERIFY(near(qtFill(), solid(map, technology)));
    }

    void theListShowsTheSameSelectionAndTheOptionsRebuild()
    {
        Brain fixture;
        // The second argument opens the page on the list instead of the map.
        BrainPage page(fixture.brain, true);
        page.resize(1100, 720);
        page.show();
        QTRY_VERIFY(!fixture.brain.building() && !fixture.brain.graph().nodes.empty());
        QVERIFY(page.showsList());
        QVERIFY(page.findChild<QToolButton*>(u"brainModeList"_qs)->isChecked());
        // Most links first; equal counts by title.
        QCOMPARE(listTitles(page),
                 (QStringList{u"ledger"_qs, u"qt"_qs, u"sqlite"_qs, u"stripe"_qs, u"courier"_qs, u"pixel"_qs,
                              u"shelf"_qs, u"lonely"_qs}));
        auto* list = page.findChild<QTableView*>(u"brainList"_qs);
        // Column 4 names the neighbours, column 2 holds the status: Undecided for a project
        // without a verdict, a dash for a technology.
        QCOMPARE(list->model()->index(0, 4).data().toString(), u"qt, sqlite, stripe"_qs);
        QCOMPARE(list->model()->index(0, 2).data().toString(), u"Undecided"_qs);
        QCOMPARE(list->model()->index(1, 2).data().toString(), u"—"_qs);

        // A row's click selects its node, and the inspector's link moves the selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
        // Row 3, counted from 0, is stripe in the order checked above.
        QCOMPARE(page.selected(), std::optional(u"t:stripe"_qs));
        QCOMPARE(inspectorTitle(page), u"stripe"_qs);
        const auto links = page.findChild<BrainInspector*>()->widget()->findChildren<QToolButton*>();
        const auto shelf = std::find_if(links.begin(), links.end(),
                                        [](QToolButton* b) { return b->text() == u"shelf"_qs; });
        // Checked before the iterator is dereferenced. The click then moves the selection on to
        // shelf, and links is not used after that.
        QVERIFY(shelf != links.end());
        (*shelf)->click();
        QCOMPARE(page.selected(), std::optional(fixture.id(u"shelf"_qs)));
        // value(0) gives an invalid index when no row is selected, so the comparison fails with an
        // empty text instead of reading past the list.
        QCOMPARE(list->selectionModel()->selectedRows().value(0).data().toString(), u"shelf"_qs);

        // The map keeps the selection; switching builds nothing.
        page.findChild<QToolButton*>(u"brainModeMap"_qs)->click();
        QVERIFY(!page.showsList());
        // Asked right after the click without waiting, as a build that had started would show
        // here.
        QVERIFY(!fixture.brain.building());
        QCOMPARE(page.findChild<BrainMap*>()->selected(), std::optional(fixture.id(u"shelf"_qs)));

        // Technology off: the markers' and tags' nodes go, a selected one with them.
        page.findChild<QToolButton*>(u"brainModeList"_qs)->click();
        list->selectRow(0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QCOMPARE(page.selected(), std::optional(u"t:qt"_qs));
        // setChecked() emits toggled but not triggered, so the page has to listen for the toggle.
        showOption(page, u"Technology"_qs)->setChecked(false);
        // Has to come before the wait, since the progress label shows only while the build runs.
        QVERIFY(label(page, u"brainProgress"_qs)->isVisible());
        QTRY_VERIFY(!fixture.brain.building());
        QCOMPARE(label(page, u"brainSummary"_qs)->text(), u"5 projects · no themes yet"_qs);
        // The selected node, t:qt, is not in the new graph, so the selection is dropped and the
        // inspector closes with it.
        QVERIFY(!page.selected());
        QCOMPARE(inspectorTitle(page), QString());
        QVERIFY(!fixture.brain.options().includeTechnik);
    }

    void aThemeRunAddsThemeNodes()
    {
        Brain fixture;
        // Shared by this function and the store, so that the calls made can be read afterwards.
        auto provider = std::make_shared<FakeAIProvider>();
        fixture.fixture.store().setAIProvider(provider);
        // Answers are used in the order given. This one has prose before the JSON, writes Shelf
        // with a capital, and names Solo with a single project; Solo is left out, hence "Found 1
        // themes" below.
        provider->answerText(
            FakeAIProvider::Operation::Complete,
            uR"(Sure. {"themen":[{"name":"Books","projekte":["ledger","Shelf"]},{"name":"Solo","projekte":["pixel"]}]})"_qs);
        provider->answerText(FakeAIProvider::Operation::Complete, u"no JSON here"_qs);
        BrainPage page(fixture.brain);
        page.resize(1100, 720);
        page.show();
        QTRY_VERIFY(!fixture.brain.building() && !fixture.brain.graph().nodes.empty());
        auto* find = page.findChild<QPushButton*>(u"brainFindThemes"_qs);
        QCOMPARE(find->text(), u"Find Themes"_qs);
        find->click();
        QCOMPARE(find->text(), u"Finding Themes…"_qs);
        // The button stays disabled during a run, so a second click cannot start another one.
        QVERIFY(!find->isEnabled());
        QTRY_VERIFY(!fixture.brain.computingBrainTopics());
        QCOMPARE(find->text(), u"Find Themes"_qs);
        QVERIFY(find->isEnabled());
        QCOMPARE(fixture.fixture.store().state().statusLine(), u"🧠 Found 1 themes"_qs);
        // The run and the rebuild that follows it are two steps. The summary counts the theme only
        // after the second.
        QTRY_VERIFY(!fixture.brain.building());
        QCOMPARE(label(page, u"brainSummary"_qs)->text(), u"5 projects · 1 themes · 3 technology"_qs);
        const std::vector<FakeAIProvider::Call> calls = provider->calls();
        QCOMPARE(calls.size(), size_t(1));
        // The prompt has one line per project, name and vision, in the order of the cached
        // folders.
        QVERIFY(calls[0].input.contains(u"- ledger: ledger in one line\n- courier: courier in one line"_qs));
        // Saved, and read back by a store that starts afresh.
        BrainStore later(fixture.fixture.store());
        later.setTopicsPath(fixture.fixture.root() + u"/support/brain-topics.json"_qs);
        later.brainInput();
        QVERIFY(later.brainTopics());
        // The names from the answer have become folder paths, and "Shelf" has found shelf despite
        // its capital.
        QCOMPARE(later.brainTopics()->topics.value(u"Books"_qs),
                 (QStringList{fixture.path(u"ledger"_qs), fixture.path(u"shelf"_qs)}));

        // A second run whose answer is unreadable keeps the themes.
        find->click();
        QTRY_VERIFY(!fixture.brain.computingBrainTopics());
        QCOMPARE(fixture.fixture.store().state().statusLine(), u"⚠️ Couldn’t find themes"_qs);
        // The unreadable answer replaces neither the themes in memory nor, as the next line shows,
        // the file on disk.
        QVERIFY(fixture.brain.brainTopics());
        QVERIFY(BrainTopics::load(fixture.fixture.root() + u"/support/brain-topics.json"_qs));
    }

    void noThemeRunWithFewerThanTwoProjects()
    {
        StoreFixture store;
        auto provider = std::make_shared<FakeAIProvider>(); // answers nothing: a call would throw
        store.store().setAIProvider(provider);
        std::vector<FolderCache> rows = portfolio(store.root());
        rows.resize(2);
        // Two folders are left, ledger and courier. With courier retired only one counts, which is
        // below the two a run needs.
        rows[1].data->retired = true;
        store.store().setCachedFolders(rows);
        BrainStore brain(store.store());
        brain.setTopicsPath(store.root() + u"/brain-topics.json"_qs);
        // Awaited to its end, so what follows describes a run that is over: no call, the status
        // line untouched, no themes.
        store.await(brain.findThemes());
        QVERIFY(provider->calls().empty());
        QCOMPARE(store.store().state().statusLine(), u"Ready"_qs);
        QVERIFY(!brain.computingBrainTopics());
        QVERIFY(!brain.brainTopics());
    }
};

TAVRIN_TEST(BrainPageTest)
#include "BrainPageTest.moc"
