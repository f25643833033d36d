#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/screen/XScreen.h"

#include <QFileInfo>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The main window resized to `size`, then its picture; an empty text when it was saved, else
// what went wrong.
QString watchFlowPicture(BridgeFlowFixture& flow, const QSize& size, const QString& name)
{
    if (const QString failed = flow.resizeMainWindow(size); !failed.isEmpty())
        return failed;
    return flow.screenshot(name).isNull() ? u"no picture"_qs : QString();
}

// The section of the watched folders, as the settings list and the routes name it.
const QMap<QString, QString> foldersSection{{u"section"_qs, u"Überwachte Folder"_qs}};

} // namespace

// The watch folders on the real program, as a new user sets them: a folder added through the
// settings pane (the file dialog answered by typing the folder's name) brings its projects into
// All Projects; switched off they leave the list, and the folder is removed with the Delete key.
class WatchFolderFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    void addSwitchOffAndRemoveAWatchFolder()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs, u"beta"_qs};
        options.watch = RunningApp::Watch::none;
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const QString folder = app.watchFolder();
        QCOMPARE(app.lastState(u"folders.watched"_qs), QString());

        const NavigationResult opened = app.navigate(u"settings"_qs, foldersSection);
        QVERIFY(opened.success);
        QCOMPARE(opened.message, u"opened settings: Überwachte Folder"_qs);
        QVERIFY(app.waitForNode(labelled(u"text"_qs, u"No folders added yet."_qs)));
        const auto add = app.waitForNode(labelled(u"button"_qs, u"Add"_qs));
        QVERIFY2(add, "the pane shows no Add button");
        QVERIFY(app.click(*add));

        // The file dialog opens on the home folder: the folder's name typed into its name field,
        // then Enter (the field's completion list stands over the dialog and would take a click).
        const NodeMatch nameField = [](const UITopologyNode& node) {
            return node.accessibilityID == u"fileNameEdit"_qs;
        };
        const auto name = app.waitForNode(nameField, 20000);
        QVERIFY2(name, "no file dialog with a name field");
        QVERIFY(app.click(*name));
        QVERIFY(XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"60"_qs, u"Portfolio"_qs}));
        QVERIFY(app.waitForNode(
            [&](const UITopologyNode& node) { return nameField(node) && node.label == u"Portfolio"_qs; }));
        std::optional<UITopologyNode> confirm;
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = app.waitForNode(labelled(u"button"_qs, u"Add Folder"_qs))) && confirm->enabled, 10000);
        QVERIFY(xscreen::save(xscreen::grab(), u"WatchFolderFlow-picker"_qs));
        QVERIFY(XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs}));

        QVERIFY2(app.waitForState(u"folders.watched"_qs, valueIs(folder + u"=on"_qs)),
                 qPrintable(app.lastState(u"folders.watched"_qs)));
        QVERIFY2(app.waitForState(u"projects"_qs, valueIs(u"2"_qs), 30000), qPrintable(app.lastState(u"projects"_qs)));
        QVERIFY(app.waitForNode(labelled(u"text"_qs, u"2 projects discovered"_qs)));
        for (const auto& [size, picture] : {std::pair{QSize(1440, 900), u"WatchFolderFlow-pane-1440x900"_qs},
                                            {QSize(1100, 700), u"WatchFolderFlow-pane-minimum"_qs}}) {
            const QString failed = watchFlowPicture(*m_flow, size, picture);
            QVERIFY2(failed.isEmpty(), qPrintable(picture + u": "_qs + failed));
        }

        // Its projects are in All Projects.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QTRY_COMPARE_WITH_TIMEOUT(listRows(app).size(), 2, 20000);
        QVERIFY(listRows(app).contains(u"alpha"_qs) && listRows(app).contains(u"beta"_qs));

        // Switched off in the pane, they leave the list; the folder stays, off.
        QVERIFY(app.navigate(u"settings"_qs, foldersSection).success);
        const auto on = app.waitForNode(labelled(u"checkbox"_qs, u"Watch Portfolio"_qs));
        QVERIFY2(on, "the folder's row has no switch");
        QCOMPARE(on->metadata.value(u"checked"_qs), u"true"_qs);
        QVERIFY(app.click(*on));
        QVERIFY2(app.waitForState(u"folders.watched"_qs, valueIs(folder + u"=off"_qs)),
                 qPrintable(app.lastState(u"folders.watched"_qs)));
        QVERIFY2(app.waitForState(u"projects"_qs, valueIs(u"0"_qs)), qPrintable(app.lastState(u"projects"_qs)));
        QVERIFY(!m_flow->screenshot(u"WatchFolderFlow-switched-off"_qs).isNull());
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QTRY_VERIFY_WITH_TIMEOUT(listRows(app).isEmpty(), 20000);

        // Removed: its row selected, then the Delete key.
        QVERIFY(app.navigate(u"settings"_qs, foldersSection).success);
        const auto row = app.waitForNode(
            [&](const UITopologyNode& node) { return node.kind == u"item"_qs && node.label == folder; });
        QVERIFY2(row, "no row for the folder");
        QVERIFY(app.click(*row));
        QVERIFY(XvfbDisplay::xdotool({u"key"_qs, u"Delete"_qs}));
        QVERIFY2(app.waitForState(u"folders.watched"_qs, valueIs(QString())),
                 qPrintable(app.lastState(u"folders.watched"_qs)));
        QVERIFY(app.waitForNode(labelled(u"text"_qs, u"No folders added yet."_qs)));
        QVERIFY(QFileInfo::exists(app.projectPath(u"alpha"_qs))); // the folder itself is left alone
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));

        // Saved: after a restart no folder is watched.
        QVERIFY2(m_flow->restart(), qPrintable(m_flow->error()));
        QCOMPARE(m_flow->app().lastState(u"folders.watched"_qs), QString());
        QCOMPARE(m_flow->app().lastState(u"projects"_qs), u"0"_qs);
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(WatchFolderFlowTest)

#include "WatchFolderFlowTest.moc"
