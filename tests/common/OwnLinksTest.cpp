#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Defaults.h"
#include "common/GuardedWriteError.h"
#include "common/Json.h"
#include "common/RecordFile.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QtTest>

#include <optional>
#include <sys/stat.h>

using namespace tavrin;

namespace {

// A record of the list files below: its text alone.
struct Line {
    QString text;

    static Line fromJson(const QJsonValue& value)
    {
        if (!value.isString())
            throw json::DecodeError(QStringLiteral("not a text"));
        return Line{value.toString()};
    }
    QJsonValue toJson() const { return text; }
    static QByteArray fileBytes(const QJsonArray& array) { return json::compact(array); }
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

mode_t modeOf(const QString& path)
{
    struct stat facts {};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return 0;
    return facts.st_mode & 07777;
}

} // namespace

// The user's own files kept in a folder of the user's (dotfiles) and linked into place: read and
// written through the link, which stays; any other link is refused by name and stays where it is.
class OwnLinksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aLinkToTheUsersOwnFileStandsForIt_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::newRow("a link") << test::Place::linkToFile;
        QTest::newRow("a link to a link") << test::Place::linkToLinkToFile;
    }
    void aLinkToTheUsersOwnFileStandsForIt()
    {
        QFETCH(test::Place, place);
        const QString folder = test::homeDir() + "/own/" + QTest::currentDataTag();
        const QString path = folder + "/settings.json";
        const QString dotfiles = test::homeDir() + "/dotfiles/" + QTest::currentDataTag();
        const QString target = dotfiles + "/settings.json";
        test::makePlace(place, path, target, "old");
        QVERIFY(
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const std::optional<test::Entry> link = test::entryAt(path);
        const QStringList targetFolder = entriesOf(dotfiles);

        const files::BoundedRead read = files::readBounded(path, files::cap::record, files::Links::toOwnFile);
        QVERIFY2(read.bytes, qPrintable(read.refusal));
        QCOMPARE(*read.bytes, QByteArray("old"));
        QVERIFY(files::notARegularFile(path, files::Links::toOwnFile).isEmpty());
        // What another hand can name is still never read through a link.
        QVERIFY(files::readBounded(path, files::cap::record, files::Links::refuse).refusal.contains("it is a link to"));

        const files::RecordKind notes{u"notes"_qs, [](const QByteArray& bytes) { return bytes == "old"; }};
        const Result<void> written = files::writeAtomically(path, "new", std::nullopt, files::Links::toOwnFile, notes);
        QVERIFY2(written, qPrintable(written.error()));
        QCOMPARE(test::entryAt(path), link);
        QCOMPARE(test::readFile(target), QByteArray("new"));
        QCOMPARE(modeOf(target), mode_t(0640));
        // The file was replaced in its own folder, and nothing was left there nor beside the link.
        QCOMPARE(entriesOf(dotfiles), targetFolder);
        QCOMPARE(entriesOf(folder), QStringList{u"settings.json"_qs});

        const files::RecordKind newNotes{u"notes"_qs, [](const QByteArray& bytes) { return bytes == "new"; }};
        const Result<QString> copy = files::copyAside(path, files::AsideStamp::localTime, QDateTime::currentDateTime(),
                                                      files::Uncopyable::renameAside, files::Links::toOwnFile,
                                                      newNotes);
        QVERIFY2(copy, qPrintable(copy.error()));
        QCOMPARE(test::entryAt(path), link);
        QVERIFY(!QFileInfo(*copy).isSymLink());
        QCOMPARE(QFileInfo(*copy).absolutePath(), folder);
        QCOMPARE(test::readFile(*copy), QByteArray("new"));
    }

    // Nothing is read, written, copied or moved through a link that leads to no regular file of
    // the user's; each refusal says what the link is, and nothing blocks on a FIFO behind one.
    void aLinkThatLeadsElsewhereIsRefusedByName_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::addColumn<QString>("what");
        QTest::newRow("dangling") << test::Place::danglingLink << "which does not exist";
        QTest::newRow("in a loop") << test::Place::linkLoop << "a loop of links";
        QTest::newRow("to a FIFO") << test::Place::linkToFifo << "a FIFO";
        QTest::newRow("to a device") << test::Place::linkToDevice << "a device";
        QTest::newRow("to a folder") << test::Place::linkToFolder << "a folder";
        QTest::newRow("to another user's file") << test::Place::linkToOthersFile << "a file of another user";
    }
    void aLinkThatLeadsElsewhereIsRefusedByName()
    {
        QFETCH(test::Place, place);
        QFETCH(QString, what);
        const QString folder = test::homeDir() + "/refused/" + QTest::currentDataTag();
        const QString path = folder + "/goals.json";
        const QString target = test::homeDir() + "/elsewhere/" + QTest::currentDataTag() + "/goals.json";
        test::makePlace(place, path, target, "[]");
        const std::optional<test::Entry> link = test::entryAt(path);
        const QString pointedAt = QFileInfo(path).symLinkTarget();
        const std::optional<test::Entry> pointed = test::entryAt(pointedAt);
        const QString named = "it is a link to " + pointedAt + ", " + what;

        files::BoundedRead read;
        QVERIFY2(test::finishesWithoutBlocking(
                     [&] { read = files::readBounded(path, files::cap::record, files::Links::toOwnFile); }, pointedAt),
                 "the read blocks");
        QVERIFY(!read.bytes && !read.missing());
        QCOMPARE(read.refusal, path + " is not read: " + named);
        QCOMPARE(read.reason, named);
        QCOMPARE(files::notARegularFile(path, files::Links::toOwnFile), named);

        Result<void> written = Result<void>::success();
        QVERIFY2(test::finishesWithoutBlocking(
                     [&] { written = files::writeAtomically(path, "[1]", std::nullopt, files::Links::toOwnFile); },
                     pointedAt),
                 "the write blocks");
        QCOMPARE(written.error(), path + " is not written: " + named);

        // Neither a copy kept while the file is in use nor one before a replacement moves the link.
        for (const files::Uncopyable uncopyable : {files::Uncopyable::leaveInPlace, files::Uncopyable::renameAside}) {
            const Result<QString> copy = files::copyAsideOnce(
                path, files::AsideStamp::localTime, QDateTime::currentDateTime(), uncopyable, files::Links::toOwnFile);
            QCOMPARE(copy.error(), path + " is not copied: " + named);
        }
        QVERIFY_THROWS_EXCEPTION(GuardedWriteError,
                                 files::replaceUnreadable(path, "[1]", std::nullopt, files::AsideStamp::localTime,
                                                          QDateTime::currentDateTime(), files::Links::toOwnFile));

        QCOMPARE(test::entryAt(path), link);
        QCOMPARE(test::entryAt(pointedAt), pointed);
        QCOMPARE(entriesOf(folder), QStringList{u"goals.json"_qs});
        if (place == test::Place::linkToOthersFile && ::geteuid() == 0)
            QCOMPARE(test::readFile(target), QByteArray("[]"));
    }

    // A copy aside through the user's link is made only of a file of the kind it is kept for: a
    // key behind it, or anything but nothing behind a link whose kind is not named, is copied
    // nowhere and the refusal says why.
    void aCopyAsideThroughALinkAsksTheKind_data()
    {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("copied");
        const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEA\n";
        QTest::newRow("a key") << key << true << false;
        QTest::newRow("a record of the kind") << QByteArray("lines: broken") << true << true;
        QTest::newRow("a key, no kind named") << key << false << false;
    }
    void aCopyAsideThroughALinkAsksTheKind()
    {
        QFETCH(QByteArray, held);
        QFETCH(bool, named);
        QFETCH(bool, copied);
        const QString folder = test::homeDir() + "/asides/" + QTest::currentDataTag();
        const QString path = folder + "/lines.json";
        const QString target = test::homeDir() + "/dotfiles/asides/" + QTest::currentDataTag();
        test::makePlace(test::Place::linkToFile, path, target, held);
        const files::RecordKind lines{u"lines"_qs, [](const QByteArray& bytes) { return bytes.startsWith("lines:"); }};
        for (const files::Uncopyable uncopyable : {files::Uncopyable::leaveInPlace, files::Uncopyable::renameAside}) {
            const Result<QString> copy = files::copyAsideOnce(
                path, files::AsideStamp::unixSeconds, QDateTime::currentDateTime(), uncopyable, files::Links::toOwnFile,
                named ? lines : files::RecordKind{});
            if (copied) {
                QVERIFY2(copy, qPrintable(copy.error()));
                QCOMPARE(test::readFile(*copy), held);
                continue;
            }
            QCOMPARE(copy.error(),
                     path + " is not copied: it is a link to " + target + ", which does not hold "
                         + (named ? u"lines"_qs : u"this record"_qs));
            QCOMPARE(entriesOf(folder), QStringList{u"lines.json"_qs});
        }
        QCOMPARE(test::readFile(target), held);
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // A link to the user's own file that the reader does not read whole (past the cap of records)
    // is neither copied nor renamed aside: the link stays where the user put it, and nothing is
    // written over what it leads to.
    void aLinkedFileThatCannotBeCopiedStaysLinked()
    {
        const QString folder = test::homeDir() + "/uncopyable";
        const QString path = folder + "/goals.json";
        const QString target = test::homeDir() + "/dotfiles/uncopyable/goals.json";
        test::makePlace(test::Place::linkToFile, path, target, "[]");
        QVERIFY(QFile::resize(target, files::cap::record + 1)); // sparse: nothing is written
        const std::optional<test::Entry> link = test::entryAt(path);
        const Result<QString> copy = files::copyAside(path, files::AsideStamp::unixSeconds,
                                                      QDateTime::currentDateTime(), files::Uncopyable::renameAside,
                                                      files::Links::toOwnFile);
        QVERIFY(!copy);
        QVERIFY2(copy.error().startsWith(path + " is not copied: "), qPrintable(copy.error()));
        QCOMPARE(test::entryAt(path), link);
        QCOMPARE(entriesOf(folder), QStringList{u"goals.json"_qs});
        QCOMPARE(QFileInfo(target).size(), files::cap::record + 1);
    }

    // A list of the user's linked into place loads and saves through the link; one whose link
    // leads elsewhere is unreadable, said as such, and neither renamed aside nor written over.
    void aRecordListOfTheUsersOwnFollowsItsLink()
    {
        const QString path = test::homeDir() + "/records/todos.json";
        const QString target = test::homeDir() + "/dotfiles/records/todos.json";
        test::makePlace(test::Place::linkToFile, path, target, R"(["call Ada","write up"])");
        RecordFile file(path, files::AsideStamp::unixSeconds, {}, files::Links::toOwnFile,
                        RecordFile::listOf<Line>(u"lines"_qs));
        RecordFile::Report report;
        const std::vector<Line> lines = file.load<Line>(report);
        QVERIFY2(report.clean(), qPrintable(report.problems.join("; ")));
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines.back().text, u"write up"_qs);
        QVERIFY(!file.changedSince());
        QVERIFY(file.save(std::vector<Line>{{"call Ada"}}));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(test::readFile(target), QByteArray(R"(["call Ada"])"));
        QVERIFY(!file.changedSince());
        test::writeFile(target, R"(["by hand"])");
        QVERIFY(file.changedSince());
    }

    void aRecordListBehindARefusedLinkIsNeitherMovedNorWrittenOver()
    {
        const QString path = test::homeDir() + "/refused-records/goals.json";
        const QString target = test::homeDir() + "/dotfiles/records/goals.fifo";
        test::makePlace(test::Place::linkToFifo, path, target, {});
        const std::optional<test::Entry> link = test::entryAt(path);
        RecordFile file(path, files::AsideStamp::unixSeconds, {}, files::Links::toOwnFile);
        RecordFile::Report report;
        QVERIFY(test::finishesWithoutBlocking([&] { file.load<Line>(report); }, target));
        QVERIFY(report.unreadable);
        QVERIFY(report.keptAs.isEmpty());
        QVERIFY2(report.summary().contains("it is a link to " + target + ", a FIFO"), qPrintable(report.summary()));
        QVERIFY(file.guarded());
        const Result<void> saved = file.save(std::vector<Line>{{"ten customers"}});
        QVERIFY(!saved);
        QVERIFY2(saved.error().contains("it is a link to " + target + ", a FIFO"), qPrintable(saved.error()));
        QCOMPARE(test::entryAt(path), link);
        QCOMPARE(entriesOf(QFileInfo(path).absolutePath()), QStringList{u"goals.json"_qs});
    }

    // A link of the user's (or a chain of them) is written through only to a file that already
    // holds a record of the kind written, or nothing; a key, a shell's start file or another
    // store's list behind it stays as it is, and the refusal names the link.
    void aLinkIsWrittenThroughOnlyToARecordOfItsKind_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("written");
        const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEA\n";
        QTest::newRow("a key") << test::Place::linkToFile << key << false;
        QTest::newRow("a key behind a chain") << test::Place::linkToLinkToFile << key << false;
        QTest::newRow("a text") << test::Place::linkToFile << QByteArray("call Ada\n") << false;
        QTest::newRow("a list of other records") << test::Place::linkToFile << QByteArray("[1,2]") << false;
        QTest::newRow("an object") << test::Place::linkToFile << QByteArray(R"({"lines":[]})") << false;
        QTest::newRow("a list of its records") << test::Place::linkToLinkToFile << QByteArray(R"(["a", 2])") << true;
        QTest::newRow("an empty list") << test::Place::linkToFile << QByteArray("[]") << true;
        QTest::newRow("an empty file") << test::Place::linkToFile << QByteArray() << true;
        QTest::newRow("blanks") << test::Place::linkToFile << QByteArray(" \n") << true;
    }
    void aLinkIsWrittenThroughOnlyToARecordOfItsKind()
    {
        QFETCH(test::Place, place);
        QFETCH(QByteArray, held);
        QFETCH(bool, written);
        const QString path = test::homeDir() + "/kinds/" + QTest::currentDataTag() + "/lines.json";
        const QString target = test::homeDir() + "/dotfiles/kinds/" + QTest::currentDataTag();
        test::makePlace(place, path, target, held);
        const std::optional<test::Entry> link = test::entryAt(path);
        RecordFile file(path, files::AsideStamp::unixSeconds, {}, files::Links::toOwnFile,
                        RecordFile::listOf<Line>(u"lines"_qs));
        RecordFile::Report report;
        file.load<Line>(report);
        const Result<void> saved = file.save(std::vector<Line>{{"written"}});
        QCOMPARE(test::entryAt(path), link);
        if (written) {
            QVERIFY2(saved, qPrintable(saved.error()));
            QCOMPARE(test::readFile(target), QByteArray(R"(["written"])"));
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(saved.error(), path + " is not written: it is a link to " + target + ", which does not hold lines");
        QCOMPARE(test::readFile(target), held);
        // Nor is what it holds copied beside the link.
        QVERIFY(report.keptAs.isEmpty());
        QCOMPARE(report.copyError, "it is a link to " + target + ", which does not hold lines");
        QCOMPARE(entriesOf(QFileInfo(path).absolutePath()), QStringList{u"lines.json"_qs});
    }

    // Settings linked to a shell's start file: neither a change nor starting afresh writes there.
    void settingsLinkedToAnotherFileAreNotWrittenThere()
    {
        for (const bool afresh : {false, true}) {
            Defaults settings(afresh ? "org.example.afresh" : "org.example.bashrc");
            const QString target = test::homeDir() + (afresh ? "/.profile" : "/.bashrc");
            const QByteArray held = "export PATH=\"$HOME/bin:$PATH\"\n";
            test::makePlace(test::Place::linkToFile, settings.filePath(), target, held);
            const std::optional<test::Entry> link = test::entryAt(settings.filePath());
            if (afresh)
                Defaults::allowReplacing(settings.domain());
            QVERIFY(!settings.setValue("c", true));
            QCOMPARE(test::entryAt(settings.filePath()), link);
            QCOMPARE(test::readFile(target), held);
        }
        // Settings behind the link are written through as ever, also those written before they
        // carried their mark.
        Defaults settings("org.example.settings-kind");
        const QString target = test::homeDir() + "/dotfiles/settings/kind.json";
        test::makePlace(test::Place::linkToFile, settings.filePath(), target, R"({"a": 1, "wibbelt_config": {}})");
        QVERIFY(settings.setValue("b", 2));
        QCOMPARE(settings.all(), QJsonObject({{"a", 1}, {"b", 2}, {"wibbelt_config", QJsonObject()}}));
    }

    // The settings kept in a dotfiles folder: read and written through their link.
    void linkedSettingsAreReadAndWrittenThroughTheLink()
    {
        Defaults settings("org.example.dotfiles");
        const QString target = test::homeDir() + "/dotfiles/settings/org.example.dotfiles.json";
        test::makePlace(test::Place::linkToFile, settings.filePath(), target,
                        R"({"kept": 1, "settingsDomain": "org.example.dotfiles"})");
        QVERIFY(!settings.readProblem());
        QCOMPARE(settings.value("kept").toInt(), 1);
        QVERIFY(settings.setValue("added", true));
        QVERIFY(QFileInfo(settings.filePath()).isSymLink());
        QCOMPARE(QFileInfo(settings.filePath()).symLinkTarget(), target);
        QCOMPARE(settings.all(), QJsonObject({{"kept", 1}, {"added", true}}));
        QCOMPARE(json::parseObject(test::readFile(target)),
                 QJsonObject({{"kept", 1}, {"added", true}, {"settingsDomain", "org.example.dotfiles"}}));
    }

    // Settings behind a link that leads elsewhere: the problem names the link, no key is written,
    // and the link stays where it is.
    void settingsBehindARefusedLinkSayWhatTheLinkIs()
    {
        Defaults settings("org.example.elsewhere");
        const QString target = test::homeDir() + "/dotfiles/settings/missing.json";
        test::makePlace(test::Place::danglingLink, settings.filePath(), target, {});
        const std::optional<test::Entry> link = test::entryAt(settings.filePath());
        QCOMPARE(settings.readProblem(),
                 std::optional<QString>("it is a link to " + target + ", which does not exist"));
        QVERIFY(!settings.setValue("c", true));
        QCOMPARE(test::entryAt(settings.filePath()), link);
        QVERIFY(!QFileInfo::exists(target));
    }
};

TAVRIN_TEST(OwnLinksTest)

#include "OwnLinksTest.moc"
