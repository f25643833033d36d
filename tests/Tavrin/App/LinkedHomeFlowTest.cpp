#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The user's own files of the test bundle, by what they hold.
struct OwnFile {
    QString what;
    QString path;
};

std::vector<OwnFile> ownFiles(const RunningApp& app)
{
    return {{u"settings"_qs, Defaults(locations::releaseBundleIdentifier() + u".rovivotest"_qs).filePath()},
            {u"goals"_qs, app.supportFile(u"goals"_qs, u".json"_qs)},
            {u"to-dos"_qs, app.supportFile(u"todos"_qs, u".json"_qs)},
            {u"decisions"_qs, app.supportFile(u"decisions"_qs, u".json"_qs)}};
}

// Every name in the program's folders that a copy or a rename aside would have.
QStringList asidesIn(const QStringList& folders)
{
    QStringList found;
    for (const QString& folder : folders) {
        QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString name = entries.next();
            if (name.contains(u".unreadable-"_qs) || name.contains(u".broken-"_qs))
                found << name;
        }
    }
    return found;
}

} // namespace

// A home whose settings, goals, to-dos and decisions are links into a dotfiles folder of the
// user's, on the real program: everything shows as before, a save changes the files the links
// lead to and keeps the links; links that lead elsewhere are named as links and left in place.
class LinkedHomeFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup()
    {
        m_flow->reset();
        QDir(homeDir() + u"/dotfiles"_qs).removeRecursively();
    }

    void filesLinkedFromADotfilesFolderShowAndSaveThroughTheirLinks()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // goals, to-dos and decisions are stored data
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const QString watched = app.watchFolder() + u"=on"_qs;
        QVERIFY(app.action(u"goalSet"_qs, {{u"text"_qs, u"Ten customers"_qs}}).success);
        QVERIFY(app.action(u"todoAdd"_qs, {{u"text"_qs, u"Call the bank"_qs}}).success);
        const ActionResult parked = app.action(u"steeringDecide"_qs,
                                               {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}});
        QVERIFY2(parked.success, qPrintable(parked.message));
        QVERIFY(app.stop());

        // The user keeps them in a folder of their own and links each into place.
        const QString dotfiles = homeDir() + u"/dotfiles"_qs;
        QVERIFY(QDir().mkpath(dotfiles));
        std::map<QString, QByteArray> before;
        for (const OwnFile& file : ownFiles(app)) {
            const QString target = dotfiles + u'/' + QFileInfo(file.path).fileName();
            QVERIFY2(QFile::rename(file.path, target), qPrintable(file.what + u" not found at "_qs + file.path));
            QVERIFY(QFile::link(target, file.path));
            before[file.what] = readFile(target);
        }

        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY2(app.waitForState(u"folders.watched"_qs, valueIs(watched)),
                 qPrintable(app.lastState(u"folders.watched"_qs)));
        QVERIFY2(app.waitForState(u"steering.atlas"_qs, valueHas(u"decision=park"_qs)),
                 qPrintable(app.lastState(u"steering.atlas"_qs)));
        QVERIFY(app.waitForState(u"steering.beacon"_qs, valueHas(u"decision=-"_qs)));
        QVERIFY2(app.waitForState(u"goals.texts"_qs, valueHas(u"Ten customers"_qs)),
                 qPrintable(app.lastState(u"goals.texts"_qs) + u" "_qs + app.lastState(u"status"_qs)));
        QVERIFY2(app.waitForState(u"todos.open"_qs, valueIs(u"1"_qs)), qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(!appLogText().contains(u"First run"_qs), qPrintable(appLogText()));

        QVERIFY(app.action(u"goalSet"_qs, {{u"text"_qs, u"A second market"_qs}}).success);
        QVERIFY(app.action(u"todoAdd"_qs, {{u"text"_qs, u"Write to Ada"_qs}}).success);
        const ActionResult stopped = app.action(u"steeringDecide"_qs,
                                                {{u"project"_qs, u"beacon"_qs}, {u"verdict"_qs, u"stopp"_qs}});
        QVERIFY2(stopped.success, qPrintable(stopped.message));
        const QString typed = typeUserName(app, u"Ada"_qs);
        QVERIFY2(typed.isEmpty(), qPrintable(typed));
        QVERIFY(app.stop());

        const std::map<QString, QByteArray> added{{u"settings"_qs, "Ada"},
                                                  {u"goals"_qs, "A second market"},
                                                  {u"to-dos"_qs, "Write to Ada"},
                                                  {u"decisions"_qs, QFile::encodeName(app.projectPath(u"beacon"_qs))}};
        for (const OwnFile& file : ownFiles(app)) {
            const QString target = dotfiles + u'/' + QFileInfo(file.path).fileName();
            QVERIFY2(QFileInfo(file.path).isSymLink(), qPrintable(file.what + u" is no link any more"_qs));
            QCOMPARE(QFileInfo(file.path).symLinkTarget(), target);
            const QByteArray now = readFile(target);
            QVERIFY2(now != before[file.what], qPrintable(file.what + u" not written through its link"_qs));
            QVERIFY2(now.contains(added.at(file.what)), now.constData());
        }
        QCOMPARE(QDir(dotfiles).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size(),
                 4);
        QCOMPARE(asidesIn({locations::configDir(), locations::supportDir()}), QStringList());
    }

    // Links that lead to no file of the user's: each is said to be a link to what it leads to,
    // none is renamed aside, and the settings behind one are no first run.
    void linksThatLeadElsewhereAreNamedAndLeftInPlace()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs};
        RunningApp& app = m_flow->prepare(options);
        const std::vector<OwnFile> files = ownFiles(app);
        const QString dotfiles = homeDir() + u"/dotfiles"_qs;
        QVERIFY(QDir().mkpath(dotfiles));
        const QString fifo = dotfiles + u"/settings.fifo"_qs;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString missing = dotfiles + u"/goals.json"_qs;
        const QString others = dotfiles + u"/todos.json"_qs;
        writeFile(others, "[]");
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
        const QString othersTarget = ::geteuid() == 0 ? others : u"/etc/passwd"_qs;
        const std::map<QString, QString> linked{
            {u"settings"_qs, fifo}, {u"goals"_qs, missing}, {u"to-dos"_qs, othersTarget}};
        const std::map<QString, QString> said{
            {u"settings"_qs, u"it is a link to "_qs + fifo + u", a FIFO"_qs},
            {u"goals"_qs, u"it is a link to "_qs + missing + u", which does not exist"_qs},
            {u"to-dos"_qs, u"it is a link to "_qs + othersTarget + u", a file of another user"_qs}};
        for (const OwnFile& file : files) {
            if (!linked.count(file.what))
                continue;
            QFile::remove(file.path);
            QVERIFY(QDir().mkpath(QFileInfo(file.path).absolutePath()));
            QVERIFY(QFile::link(linked.at(file.what), file.path));
        }

        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.role == u"text"_qs && node.label && node.label->contains(u"could not be read"_qs);
                     },
                     20000),
                 "the window does not say that the settings could not be read");
        for (const auto& [what, text] : said)
            QTRY_VERIFY2_WITH_TIMEOUT(appLogText().contains(text),
                                      qPrintable(what + u": "_qs + appLogText().right(3000)), 20000);
        QVERIFY2(appLogText().contains(u"The link stays as it is."_qs), qPrintable(appLogText().right(3000)));
        QVERIFY2(!appLogText().contains(u"cannot be opened"_qs), qPrintable(appLogText().right(3000)));
        QVERIFY2(!appLogText().contains(u"No copy of the file could be kept"_qs), qPrintable(appLogText().right(3000)));
        QVERIFY2(!appLogText().contains(u"First run"_qs), qPrintable(appLogText().right(3000)));
        QVERIFY(app.stop());

        for (const OwnFile& file : files)
            if (linked.count(file.what))
                QCOMPARE(QFileInfo(file.path).symLinkTarget(), linked.at(file.what));
        QCOMPARE(asidesIn({locations::configDir(), locations::supportDir()}), QStringList());
        QVERIFY(!QFileInfo::exists(missing));
        if (::geteuid() == 0)
            QCOMPARE(readFile(others), QByteArray("[]"));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LinkedHomeFlowTest)

#include "LinkedHomeFlowTest.moc"
