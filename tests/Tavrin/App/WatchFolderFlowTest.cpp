#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "XScreen.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace tavrin;
using test::RunningApp;

namespace {

auto watchFlowNode(const QString& role, const QString& label)
{
    return [role, label](const UITopologyNode& node) { return node.role == role && node.label == label; };
}

// The project rows of the main window's list: the lines that select what they name.
QStringList watchFlowProjectRows(RunningApp& app)
{
    QStringList titles;
    for (const UITopologyNode& node : app.topology())
        if (node.kind == u"item"_qs && !node.metadata.value(u"route"_qs).isEmpty())
            titles << node.metadata.value(u"text"_qs);
    titles.sort();
    return titles;
}

// The main window as the screen shows it now, resized to `size`; an empty text when saved,
// else what went wrong.
QString watchFlowScreenshot(const QSize& size, const QString& name)
{
    if (!test::XvfbDisplay::xdotool({u"search"_qs, u"--name"_qs, u"^Tavrin$"_qs, u"windowsize"_qs, u"%@"_qs,
                                     QString::number(size.width()), QString::number(size.height())}))
        return u"xdotool could not resize the window"_qs;
    QRect window;
    for (int waited = 0; waited < 5000 && (window = test::xscreen::windowGeometry(u"^Tavrin$"_qs)).size() != size;
         waited += 100)
        QTest::qWait(100);
    QTest::qWait(800); // let the window lay out and draw at its new size
    if (window.size() != size)
        return u"the window is %1x%2"_qs.arg(window.width()).arg(window.height());
    return test::xscreen::save(test::xscreen::grab().copy(window), name) ? QString() : u"not saved"_qs;
}

} // namespace

// The watch folders on the real program, as a new user sets them: a folder added through the
// settings pane (the file dialog answered by typing its path) brings its projects into All
// Projects; switched off they leave the list, and the folder is removed with the Delete key.
class WatchFolderFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_display = std::make_unique<test::XvfbDisplay>(QSize(1600, 1000));
        QVERIFY(m_display->running());
        test::PrivateSessionBus::start();
    }

    void cleanup()
    {
        m_app.reset();
        for (const char* entry : {"Portfolio", "fake-claude", "fake-gh", ".config", ".local", ".cache"})
            QDir(test::homeDir() + u'/' + QString::fromLatin1(entry)).removeRecursively();
    }

    void addSwitchOffAndRemoveAWatchFolder()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs, u"beta"_qs};
        options.watch = RunningApp::Watch::none;
        m_app = std::make_unique<RunningApp>(*m_display, options);
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        const QString folder = m_app->watchFolder();
        QCOMPARE(m_app->lastState(u"folders.watched"_qs), QString());

        const NavigationResult opened = m_app->navigate(u"settings"_qs, {{u"section"_qs, u"Überwachte Folder"_qs}});
        QVERIFY(opened.success);
        QCOMPARE(opened.message, u"opened settings: Überwachte Folder"_qs);
        QVERIFY(m_app->waitForNode(watchFlowNode(u"text"_qs, u"No folders added yet."_qs)));
        const auto add = m_app->waitForNode(watchFlowNode(u"button"_qs, u"Add"_qs));
        QVERIFY2(add, "the pane shows no Add button");
        QVERIFY(m_app->click(*add));

        // The file dialog opens on the home folder: the folder's name typed into its name field,
        // then its own confirming button.
        auto nameField = [](const UITopologyNode& node) { return node.accessibilityID == u"fileNameEdit"_qs; };
        const auto name = m_app->waitForNode(nameField, 20000);
        QVERIFY2(name, "no file dialog with a name field");
        QVERIFY(m_app->click(*name));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"60"_qs, u"Portfolio"_qs}));
        QVERIFY(m_app->waitForNode(
            [&](const UITopologyNode& node) { return nameField(node) && node.label == u"Portfolio"_qs; }));
        std::optional<UITopologyNode> confirm;
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = m_app->waitForNode(watchFlowNode(u"button"_qs, u"Add Folder"_qs))) && confirm->enabled, 10000);
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"WatchFolderFlow-picker"_qs));
        // Enter, as the name field's completion list stands over the dialog and would take a
        // click for itself.
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs}));

        QVERIFY2(m_app->waitForState(u"folders.watched"_qs, [&](const QString& v) { return v == folder + u"=on"_qs; }),
                 qPrintable(m_app->lastState(u"folders.watched"_qs)));
        QVERIFY2(m_app->waitForState(
                     u"projects"_qs, [](const QString& v) { return v == u"2"_qs; }, 30000),
                 qPrintable(m_app->lastState(u"projects"_qs)));
        QVERIFY(m_app->waitForNode(watchFlowNode(u"text"_qs, u"2 projects discovered"_qs)));
        for (const auto& [size, name] : {std::pair{QSize(1440, 900), u"WatchFolderFlow-pane-1440x900"_qs},
                                         {QSize(1100, 700), u"WatchFolderFlow-pane-minimum"_qs},
                                         {QSize(1440, 900), u"WatchFolderFlow-pane-restored"_qs}}) {
            const QString failed = watchFlowScreenshot(size, name);
            QVERIFY2(failed.isEmpty(), qPrintable(name + u": "_qs + failed));
        }

        // Its projects are in All Projects.
        QVERIFY(m_app->navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QTRY_COMPARE_WITH_TIMEOUT(watchFlowProjectRows(*m_app), (QStringList{u"alpha"_qs, u"beta"_qs}), 20000);

        // Switched off in the pane, they leave the list; the folder stays, off.
        QVERIFY(m_app->navigate(u"settings"_qs, {{u"section"_qs, u"Überwachte Folder"_qs}}).success);
        const auto on = m_app->waitForNode(watchFlowNode(u"checkbox"_qs, u"Watch Portfolio"_qs));
        QVERIFY2(on, "the folder's row has no switch");
        QCOMPARE(on->metadata.value(u"checked"_qs), u"true"_qs);
        QVERIFY(m_app->click(*on));
        QVERIFY2(m_app->waitForState(u"folders.watched"_qs, [&](const QString& v) { return v == folder + u"=off"_qs; }),
                 qPrintable(m_app->lastState(u"folders.watched"_qs)));
        QVERIFY2(m_app->waitForState(u"projects"_qs, [](const QString& v) { return v == u"0"_qs; }),
                 qPrintable(m_app->lastState(u"projects"_qs)));
        QVERIFY(test::xscreen::save(test::xscreen::grab().copy(test::xscreen::windowGeometry(u"^Tavrin$"_qs)),
                                    u"WatchFolderFlow-switched-off"_qs));
        QVERIFY(m_app->navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QTRY_COMPARE_WITH_TIMEOUT(watchFlowProjectRows(*m_app), QStringList(), 20000);

        // Removed: its row selected, then the Delete key.
        QVERIFY(m_app->navigate(u"settings"_qs, {{u"section"_qs, u"Überwachte Folder"_qs}}).success);
        const auto row = m_app->waitForNode(
            [&](const UITopologyNode& node) { return node.kind == u"item"_qs && node.label == folder; });
        QVERIFY2(row, "no row for the folder");
        QVERIFY(m_app->click(*row));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Delete"_qs}));
        QVERIFY2(m_app->waitForState(u"folders.watched"_qs, [](const QString& v) { return v.isEmpty(); }),
                 qPrintable(m_app->lastState(u"folders.watched"_qs)));
        QVERIFY(m_app->waitForNode(watchFlowNode(u"text"_qs, u"No folders added yet."_qs)));
        QVERIFY(QFileInfo::exists(m_app->projectPath(u"alpha"_qs))); // the folder itself is left alone
        QVERIFY2(m_app->running(), qPrintable(m_app->exitInfo()));

        // Saved: a restart knows no folder.
        QVERIFY(m_app->stop());
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        QCOMPARE(m_app->lastState(u"folders.watched"_qs), QString());
        QCOMPARE(m_app->lastState(u"projects"_qs), u"0"_qs);
    }

private:
    std::unique_ptr<test::XvfbDisplay> m_display;
    std::unique_ptr<RunningApp> m_app;
};

TAVRIN_TEST(WatchFolderFlowTest)

#include "WatchFolderFlowTest.moc"
