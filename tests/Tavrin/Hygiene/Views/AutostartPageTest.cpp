#include "Tavrin/Hygiene/Views/AutostartPage.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// The slice's peers for a home whose one autostart folder is `folder`.
HygienePeers oneFolder(const QString& home, const QString& folder)
{
    HygienePeers peers;
    peers.home = home;
    peers.backupDir = home + u"/backups"_qs;
    peers.autostartFolders = {{folder, Autostart::Job::Scope::user}};
    peers.crontab = [] { return std::optional<QString>(); };
    peers.security = [] { return Freigaben::Status{}; };
    return peers;
}

// The moment the tests' store shows: a Sunday night in March, far from any real day.
QDateTime pageMoment()
{
    return QDateTime(QDate(2025, 3, 30), QTime(0, 30), Qt::UTC);
}

// Stamps a file as last changed at `when`.
bool stamp(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

// The page over the real slice and a home with an autostart entry whose program is gone: shown
// for the first time it checks and lists the entry under the gone ones.
class AutostartPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aMissingProgramIsFound()
    {
        test::StoreFixture fixture;
        fixture.store().setClock([] { return pageMoment(); });
        QTemporaryDir home;
        const QString entry = home.filePath(u".config/autostart/sync.desktop"_qs);
        test::writeFile(entry, "[Desktop Entry]\nName=Sync\nExec=/opt/removed/sync --tray\n");
        QVERIFY(stamp(entry, pageMoment().addDays(-30))); // a month old, so not among the new ones
        HygienePeers peers;
        peers.home = home.path();
        peers.backupDir = home.filePath(u"backups"_qs);
        peers.autostartFolders = Autostart::defaultFolders(home.path());
        peers.crontab = [] { return std::optional<QString>(); };
        peers.security = [] { return Freigaben::Status{}; };
        HygieneStore& slice = fixture.store().attach<HygieneStore>(peers);

        AutostartPage page(fixture.store(), slice);
        QCOMPARE(page.when(), u"not checked yet"_qs);
        QCOMPARE(page.checkButton().text(), u"Check"_qs);
        QVERIFY(page.list().rows().texts().isEmpty());
        page.show();
        QTRY_COMPARE(page.checkButton().text(), u"Check Again"_qs);
        QVERIFY(page.when().startsWith(u"checked "_qs));
        const QStringList texts = page.list().rows().texts();
        QVERIFY2(texts.size() >= 3, qPrintable(texts.join(u" / "_qs)));
        QCOMPARE(texts.mid(0, 2), (QStringList{u"The program is gone"_qs, u"Sync"_qs}));
        QVERIFY2(texts[2].endsWith(u" · missing: /opt/removed/sync"_qs), qPrintable(texts[2]));
    }

    // An entry is new for two weeks after it was written, counted on the store's clock, and the
    // check is as old as that clock says.
    void newEntriesAndTheCheckFollowTheStoresClock_data()
    {
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("written two days before") << 2 << true;
        QTest::newRow("written a month before") << 30 << false;
    }
    void newEntriesAndTheCheckFollowTheStoresClock()
    {
        QFETCH(int, daysOld);
        QFETCH(bool, isNew);
        test::StoreFixture fixture;
        QDateTime moment = pageMoment();
        fixture.store().setClock([&moment] { return moment; });
        QTemporaryDir home;
        const QString entry = home.filePath(u".config/autostart/sync.desktop"_qs);
        test::writeFile(entry, "[Desktop Entry]\nName=Sync\nExec=/bin/true\n");
        QVERIFY(stamp(entry, moment.addDays(-daysOld)));
        HygieneStore& slice = fixture.store().attach<HygieneStore>(
            oneFolder(home.path(), home.filePath(u".config/autostart"_qs)));
        AutostartPage page(fixture.store(), slice);
        page.show();
        QTRY_COMPARE(page.checkButton().text(), u"Check Again"_qs);
        QCOMPARE(page.when(), u"checked now"_qs);
        const QStringList texts = page.list().rows().texts();
        QCOMPARE(texts.mid(0, 2),
                 (QStringList{isNew ? u"New in the last 14 days"_qs : u"Other entries"_qs, u"Sync"_qs}));
        moment = moment.addSecs(3 * 3600);
        Q_EMIT slice.permissionsChanged();
        QCOMPARE(page.when(), u"checked 3 hours ago"_qs);
    }

    // An entry whose name is not UTF-8 is listed, and "Show File" shows that very file.
    void anEntryNamedByBytesIsShownByThem()
    {
        test::StoreFixture fixture;
        QStringList asked;
        fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&asked));
        QTemporaryDir home;
        const QByteArray folder = QFile::encodeName(home.filePath(u".config/autostart"_qs));
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        const QByteArray entry = folder + "/hidden-\xff.desktop";
        const int fd = ::open(entry.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        const QByteArray text = "[Desktop Entry]\nName=Hidden\nExec=/bin/sh -c \"sleep 1\"\n";
        QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
        HygieneStore& slice = fixture.store().attach<HygieneStore>(oneFolder(home.path(), QFile::decodeName(folder)));
        AutostartPage page(fixture.store(), slice);
        page.show();
        QTRY_COMPARE(page.checkButton().text(), u"Check Again"_qs);
        const QStringList texts = page.list().rows().texts();
        QVERIFY2(texts.contains(u"Hidden"_qs), qPrintable(texts.join(u" / "_qs)));
        const QString key = QStringLiteral("file://") + QString::fromLatin1(folder.toPercentEncoding("/"))
            + u"/hidden-%FF.desktop"_qs;
        Q_EMIT page.list().actionChosen(key, u"Show File"_qs);
        QCOMPARE(asked, QStringList{u"file "_qs + QString::fromLatin1(entry.toPercentEncoding("/"))});
    }

    // On a desktop without a file manager, "Open Autostart Folder" and "Show File" say where to look.
    void withoutAFileManagerTheStatusSaysWhere()
    {
        test::StoreFixture fixture;
        QStringList asked;
        auto desktop = std::make_shared<test::FakeDesktopOpener>(&asked);
        desktop->takeNothing();
        fixture.store().setDesktop(desktop);
        QTemporaryDir home;
        const QString entry = home.filePath(u".config/autostart/sync.desktop"_qs);
        test::writeFile(entry, "[Desktop Entry]\nName=Sync\nExec=/bin/true\n");
        HygieneStore& slice = fixture.store().attach<HygieneStore>(
            oneFolder(home.path(), home.filePath(u".config/autostart"_qs)));
        AutostartPage page(fixture.store(), slice);
        page.show();
        QTRY_COMPARE(page.checkButton().text(), u"Check Again"_qs);
        const auto buttons = page.findChildren<LinkButton*>();
        const auto login = std::find_if(buttons.begin(), buttons.end(),
                                        [](const LinkButton* b) { return b->text() == u"Open Autostart Folder"_qs; });
        QVERIFY(login != buttons.end());
        (*login)->click();
        // Nothing opened: a failure.
        QCOMPARE(fixture.store().state().statusLine(),
                 u"⚠️ No file manager on this desktop: the folder is "_qs + home.filePath(u".config/autostart"_qs));
        Q_EMIT page.list().actionChosen(entry, u"Show File"_qs);
        QCOMPARE(fixture.store().state().statusLine(),
                 u"⚠️ No file manager on this desktop: the file is "_qs + entry);
    }
};

TAVRIN_TEST(AutostartPageTest)

#include "AutostartPageTest.moc"
