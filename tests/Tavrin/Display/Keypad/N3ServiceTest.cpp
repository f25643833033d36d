/*
 * Runs N3Service against a real child process and follows the exchange between them: the helper
 * prints JSON lines such as connected, input or error, and the service sends frame lines holding
 * six images. The helper is either its test build, whose fake keypad leaves a trace of reports, or
 * a shell script that can store what it reads in a file. Tests set the environment, and facts
 * where frames matter, before start(), then poll the service or those files, because the answers
 * arrive through the event loop. The last test asks helperPath alone and starts nothing.
 */
#include "Tavrin/Display/Keypad/N3Service.h"
#include "Tavrin/Display/Keypad/N3KeyImage.h"
#include "Tavrin/Display/Keypad/N3Preferences.h"
#include "common/Locations.h"
#include "keypad-helper/Tastrel/KeyImageConversion.h"
#include "keypad-helper/src/KeyPicture.h"
#include "tests/Tavrin/Display/Keypad/KeypadTrace.h"
#include "tests/keypad-helper/FakeKeypad/FakeKeypadScript.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::ScopedVariable;

namespace {

const QDateTime fixedNow = QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc());

// Saved before the service starts, since with the keypad disabled start() leaves it in the off
// state.
void enableKeypad()
{
    N3Preferences prefs;
    prefs.enabled = true;
    prefs.save();
}

QByteArray testHelper()
{
    return qgetenv("TAVRIN_BUILD_DIR") + "/tests/keypad-helper/brummholt-n3-test";
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, so the polls below can ask for one the helper
    // hasn't created yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> linesOf(const QString& path)
{
    QList<QByteArray> lines = readAll(path).split('\n');
    // The piece after the final newline is empty and no line: two finished lines split into three
    // pieces. An unfinished last line still counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The six Base64 images of a frame line the helper received.
QStringList imagesOf(const QByteArray& frame)
{
    QStringList images;
    // A line cut short doesn't parse and yields no images, so a poll that reads mid-write just
    // tries again.
    for (const QJsonValue& image : QJsonDocument::fromJson(frame).object().value(u"images").toArray())
        images << image.toString();
    return images;
}

// A JPEG's JFIF density (dots per inch) says which screen the converting process assumed, not
// what the key shows: left out of the comparison.
QByteArray withoutDensity(QByteArray jpeg)
{
    // In a JFIF header the name starts at byte 6 and the two densities fill bytes 14 to 17, two
    // bytes each. The size test keeps those four bytes inside the array; other data passes through
    // unchanged.
    if (jpeg.size() > 18 && jpeg.mid(6, 4) == "JFIF")
        jpeg.replace(14, 4, QByteArray(4, '\0'));
    return jpeg;
}

// The image bytes each key's upload carried, in the order sent: BAT reports announce length
// and key, 1,024-byte pieces follow.
QList<std::pair<int, QByteArray>> uploads(const QList<QByteArray>& reports)
{
    const QByteArray bat = QByteArray::fromHex("004352540000424154");
    QList<std::pair<int, QByteArray>> found;
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (!reports[i].startsWith(bat))
            continue;
        // The length is stored high byte first: 0x04 and 0x10 give 1,040. The casts matter, as a
        // plain char may be negative above 127.
        const int length = (uchar(reports[i][11]) << 8) | uchar(reports[i][12]);
        QByteArray bytes;
        // Rounds up to whole pieces, so 1,040 bytes take (1040 + 1023) / 1024 = 2. The first byte
        // of each piece is not image data and is skipped. value() gives an empty array past the
        // end, so a trace that stops early yields short data instead of an out-of-range access.
        for (int piece = 0; piece < (length + 1023) / 1024; ++piece)
            bytes += reports.value(i + 1 + piece).mid(1);
        // left() cuts whatever follows the image in the last piece. Keys count from 1 in the
        // report and from 0 in the result, to match the label index.
        found.append({uchar(reports[i][13]) - 1, withoutDensity(bytes.left(length))});
    }
    return found;
}

// A helper played by a shell script: what it prints, then it keeps its input in `frames`
// (one frame a line) until its input ends, unless `thenExit` ends it at once. With
// `readsAfter`, it reads nothing until the file of that name appears.
QString scriptedHelper(const QTemporaryDir& folder, const QStringList& printed, bool thenExit = false,
                       const QString& readsAfter = {})
{
    const QString path = folder.filePath(u"helper.sh"_qs);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "#!/bin/sh\n";
    // The pause gives each chunk a chance to arrive in its own read, which is what cuts a line in
    // two. Chunks stand in single quotes, so they must not contain one.
    for (const QString& chunk : printed)
        text += "printf '%s' '" + chunk.toUtf8() + "'\nsleep 0.05\n";
    if (!readsAfter.isEmpty())
        text += "while [ ! -e '" + readsAfter.toUtf8() + "' ]; do sleep 0.05; done\n";
    // exec puts cat in the shell's place, so the process the service started is itself the one
    // that reads.
    text += thenExit ? QByteArray("exit 0\n")
                     : QByteArray("exec cat > '" + folder.filePath(u"frames"_qs).toUtf8() + "'\n");
    script.write(text);
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return path;
}

} // namespace

// The bridge against a helper: the helper's test build with the fake keypad, and a helper played
// by a script that cuts its lines anywhere, says nonsense or ends early.
class N3ServiceTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test and each data row, so a test that needs other preferences
    // has to save them itself.
    void init() { enableKeypad(); }

    void aFrameReachesTheKeypadAndIsConfirmed()
    {
        // Declared first so that it is destroyed last, after the service that uses the files in
        // it.
        QTemporaryDir folder;
        test::FakeKeypadScript keypad;
        keypad.devices = {test::FakeKeypadScript::n3()};
        QFile scriptFile(folder.filePath(u"keypad"_qs));
        QVERIFY(scriptFile.open(QIODevice::WriteOnly));
        scriptFile.write(keypad.text());
        scriptFile.close();
        const QString trace = folder.filePath(u"trace"_qs);
        ScopedVariable helper("TAVRIN_N3_TEST_HELPER", testHelper());
        ScopedVariable played("TAVRIN_FAKE_KEYPAD", scriptFile.fileName().toLocal8Bit());
        ScopedVariable traced("TAVRIN_FAKE_KEYPAD_TRACE", trace.toLocal8Bit());
        test::StoreFixture fixture;
        fixture.store().setClock([] { return fixedNow; });
        N3Service service(fixture.store());
        // Facts that are present but empty: std::nullopt would leave the keys without labels.
        service.setFacts([] { return std::optional<N3Facts>(N3Facts()); });
        service.start();
        // Set before start() returns; the states after it need the event loop, which the QTRY_
        // macros run.
        QCOMPARE(service.state(), N3Service::connecting);
        QTRY_COMPARE_WITH_TIMEOUT(service.state(), N3Service::connected, 20000);
        // The trace is read below without polling, so the wait has to be for the frame's
        // confirmation, not just for the connection.
        QTRY_VERIFY_WITH_TIMEOUT(service.lastRendered().has_value(), 20000);
        QCOMPARE(*service.lastRendered(), fixedNow);

        // What the keys were drawn as reaches the keypad as the helper converts it, key by key,
        // and the frame ends with the commit.
        const std::vector<N3Label> labels = service.labels();
        QCOMPARE(labels.size(), std::size_t(6));
        const QList<QByteArray> reports = test::writtenReports(trace);
        QCOMPARE(reports.last(), test::keypadCommand("535450"));
        QList<std::pair<int, QByteArray>> expected;
        for (int key = 0; key < 6; ++key) {
            const N3Label& label = labels[std::size_t(key)];
            // Nothing waits or is due: the highlight rests on the focus tile, following.
            const std::optional<QByteArray> drawn = n3KeyImage::render(
                {label.title, label.value, key == 1, true, false});
            QVERIFY(drawn);
            // Takes the helper's own route, from Base64 to picture to key format, so the expected
            // bytes carry the same losses from JPEG coding.
            const QImage decoded = keypad::decodeKeyPicture(QString::fromLatin1(drawn->toBase64()));
            expected.append({key, withoutDensity(keypad::convertKeyImage(keypad::n3KeyFormat, decoded))});
        }
        QCOMPARE(uploads(reports), expected);

        // The same page again writes nothing; a changed page writes one more frame.
        const qsizetype before = test::writtenReports(trace).size();
        service.render();
        QVERIFY(test::handleQueuedCalls(&service));
        service.handle(u"lcd"_qs, 0, u"press"_qs);
        // The helper writes the frame report by report: it is whole once its commit is there.
        const auto after = [&] { return test::writtenReports(trace).mid(before); };
        QTRY_VERIFY_WITH_TIMEOUT(!after().isEmpty() && after().last() == test::keypadCommand("535450"), 20000);
        // Six uploads are one frame, which covers both steps: the unchanged page added none, the
        // press added one.
        QCOMPARE(uploads(after()).size(), 6);
        service.stop();
        QCOMPARE(service.state(), N3Service::off);
    }

    void linesCutAnywhereAndNonsenseBetween()
    {
        QTemporaryDir folder;
        // The first chunk holds text that is no JSON, an array where an object is expected, and
        // the start of the connected line. The second completes it and adds an input whose index
        // is text, not a number, and which must not count. The last press is cut inside the word
        // index.
        const QString path = scriptedHelper(
            folder,
            {u"not json\n[1,2]\n{\"type\":\"hello\"}\n{\"ty"_qs,
             u"pe\":\"connected\"}\n{\"type\":\"input\",\"kind\":\"lcd\",\"index\":\"1\",\"gesture\":\"press\"}\n"_qs,
             u"{\"type\":\"input\",\"kind\":\"lcd\",\"ind"_qs, u"ex\":3,\"gesture\":\"press\"}\n"_qs});
        ScopedVariable helper("TAVRIN_N3_TEST_HELPER", path.toLocal8Bit());
        test::StoreFixture fixture;
        N3Service service(fixture.store());
        service.setFacts([] { return std::optional<N3Facts>(N3Facts()); });
        service.start();
        // Controls are named from 1, so index 3 is LCD 4; the fourth tile by default is goals.
        QTRY_COMPARE_WITH_TIMEOUT(service.page().lastControl, u"LCD 4: press"_qs, 20000);
        QCOMPARE(service.state(), N3Service::connected);
        QCOMPARE(service.page().view, std::optional(N3Tile::goals));
        // The overview, then the goals page.
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(folder.filePath(u"frames"_qs)).size(), 2, 20000);
        const QList<QByteArray> frames = linesOf(folder.filePath(u"frames"_qs));
        QCOMPARE(imagesOf(frames[0]).size(), 6);
        QVERIFY(imagesOf(frames[0]) != imagesOf(frames[1]));
        service.stop();
    }

    void aHelperThatDoesNotReadGetsOnlyTheNewestFrame()
    {
        QTemporaryDir folder;
        const QString go = folder.filePath(u"go"_qs);
        const QString path = scriptedHelper(folder, {u"{\"type\":\"connected\"}\n"_qs}, false, go);
        ScopedVariable helper("TAVRIN_N3_TEST_HELPER", path.toLocal8Bit());
        test::StoreFixture fixture;
        N3Service service(fixture.store());
        service.setFacts([] { return std::optional<N3Facts>(N3Facts()); });
        service.start();
        QTRY_COMPARE_WITH_TIMEOUT(service.state(), N3Service::connected, 20000);
        // Far more frames than the pipe holds, while the helper reads nothing; each press
        // returns at once.
        constexpr int presses = 60;
        for (int i = 0; i < presses; ++i) {
            service.handle(u"dial"_qs, 0, i % 2 == 0 ? u"right"_qs : u"left"_qs);
            QCoreApplication::processEvents();
        }
        service.handle(u"dial"_qs, 1, u"right"_qs); // the sessions page, last
        QFile(go).open(QIODevice::WriteOnly);
        QStringList newest;
        const std::vector<N3Label> labels = service.labels();
        for (std::size_t key = 0; key < labels.size(); ++key)
            newest << QString::fromLatin1(
                n3KeyImage::render({labels[key].title, labels[key].value, key == 0, false, false})->toBase64());
        QTRY_VERIFY_WITH_TIMEOUT(!linesOf(folder.filePath(u"frames"_qs)).isEmpty()
                                     && imagesOf(linesOf(folder.filePath(u"frames"_qs)).last()) == newest,
                                 20000);
        // More than 60 changes were asked for; fewer than 30 frames shows that older ones were
        // dropped while waiting. The limit is loose because how many fit in the pipe first depends
        // on the system.
        const qsizetype received = linesOf(folder.filePath(u"frames"_qs)).size();
        QVERIFY2(received < presses / 2, qPrintable(QString::number(received)));
        service.stop();
    }

    void anErrorReachesTheStatusLineThenTheEndDisconnects()
    {
        QTemporaryDir folder;
        const QString path = scriptedHelper(folder, {u"{\"type\":\"error\",\"message\":\"N3 not found\"}\n"_qs}, true);
        ScopedVariable helper("TAVRIN_N3_TEST_HELPER", path.toLocal8Bit());
        test::StoreFixture fixture;
        test::StatusLog status(fixture.store());
        N3Service service(fixture.store());
        QStringList states;
        // The signal may fire again in the same state, so repeats are skipped and the list holds
        // transitions only. It is connected before start(), or the first state would be missed.
        connect(&service, &N3Service::changed, this, [&] {
            if (states.isEmpty() || states.last() != service.state())
                states << service.state();
        });
        service.start();
        QTRY_COMPARE_WITH_TIMEOUT(service.state(), N3Service::disconnected, 20000);
        QCOMPARE(states, (QStringList{N3Service::connecting, N3Service::failed, N3Service::disconnected}));
        QVERIFY2(status.lines().join(u'\n').contains(u"N3 not found"_qs), qPrintable(status.lines().join(u'\n')));
    }

    void aFrameIntoAClosedPipeFailsWithoutACrash()
    {
        QTemporaryDir folder;
        // Connected, then its input closed: the first frame meets a pipe nobody reads.
        const QString path = folder.filePath(u"helper.sh"_qs);
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The input is closed before connected is printed, so by the time the service sends a
        // frame nobody can read it. The sleep keeps the process alive meanwhile; otherwise its end
        // could be noticed before the failed write.
        script.write("#!/bin/sh\nexec 0<&-\nprintf '{\"type\":\"connected\"}\\n'\nsleep 1\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        ScopedVariable helper("TAVRIN_N3_TEST_HELPER", path.toLocal8Bit());
        test::StoreFixture fixture;
        N3Service service(fixture.store());
        service.setFacts([] { return std::optional<N3Facts>(N3Facts()); });
        QStringList states;
        connect(&service, &N3Service::changed, this, [&] {
            if (states.isEmpty() || states.last() != service.state())
                states << service.state();
        });
        service.start();
        QTRY_COMPARE_WITH_TIMEOUT(service.state(), N3Service::disconnected, 20000);
        QCOMPARE(
            states,
            (QStringList{N3Service::connecting, N3Service::connected, N3Service::failed, N3Service::disconnected}));
        // Inputs afterwards write nothing and change nothing.
        service.handle(u"dial"_qs, 1, u"right"_qs);
        QCOMPARE(service.state(), N3Service::disconnected);
    }

    void startWithoutWhatItNeeds_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("helper");
        QTest::addColumn<QString>("state");
        QTest::newRow("switched off") << false << testHelper() << N3Service::off;
        // An empty variable counts as no test helper, which is a state of its own, apart from a
        // path with nothing there.
        QTest::newRow("a test instance without a test helper") << true << QByteArray() << N3Service::testMode;
        QTest::newRow("no helper at the place")
            << true << QByteArray("/nonexistent/brummholt-n3") << N3Service::notInstalled;
        QTest::newRow("a folder in its place") << true << QByteArray("/") << N3Service::notInstalled;
        // A marker, not a path: the body replaces it with a file in its own temporary folder,
        // which doesn't exist yet when the rows are built.
        QTest::newRow("a helper that does not start") << true << QByteArray("@garbage") << N3Service::couldNotStart;
    }
    void startWithoutWhatItNeeds()
    {
        QFETCH(bool, enabled);
        QFETCH(QByteArray, helper);
        QFETCH(QString, state);
        N3Preferences prefs;
        prefs.enabled = enabled;
        // Not the default action, so the last check shows that the preferences are read even when
        // the start is refused.
        prefs.quick = N3Quick::today;
        prefs.save();
        QTemporaryDir folder;
        if (helper == "@garbage") {
            // Marked as a program, yet no program the system can start.
            QFile garbage(folder.filePath(u"brummholt-n3"_qs));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray("\x01\x02 not a program"));
            garbage.close();
            garbage.setPermissions(garbage.permissions() | QFile::ExeOwner);
            helper = garbage.fileName().toLocal8Bit();
        }
        ScopedVariable named("TAVRIN_N3_TEST_HELPER", helper);
        test::StoreFixture fixture;
        N3Service service(fixture.store());
        service.start();
        // No waiting here: each of these outcomes is decided before start() returns.
        QCOMPARE(service.state(), state);
        QCOMPARE(service.page().quick, N3Quick::today);
    }

    void testInstancesNeverReachTheUsersKeypad_data()
    {
        QTest::addColumn<QString>("bundle"); // "release", "dev" or "" (none)
        QTest::addColumn<QString>("bridge"); // WIBBELT_BRIDGE, "-" unset
        QTest::addColumn<QString>("testHelper");
        QTest::addColumn<QString>("path"); // "" none
        QTest::newRow("release") << "release"
                                 << "-"
                                 << ""
                                 << "/opt/tavrin/brummholt-n3";
        // 0 counts as no bridge, and a release then ignores the test helper.
        QTest::newRow("release, bridge 0") << "release"
                                           << "0"
                                           << "/t/helper"
                                           << "/opt/tavrin/brummholt-n3";
        // Under the bridge even a release loses its installed helper: it gets the named test
        // helper or none.
        QTest::newRow("release under the bridge") << "release"
                                                  << "1"
                                                  << ""
                                                  << "";
        QTest::newRow("release under the bridge, test helper") << "release"
                                                               << "1"
                                                               << "/t/helper"
                                                               << "/t/helper";
        QTest::newRow("development build") << "dev"
                                           << "-"
                                           << ""
                                           << "";
        QTest::newRow("development build, test helper") << "dev"
                                                        << "-"
                                                        << "/t/helper"
                                                        << "/t/helper";
        QTest::newRow("no bundle") << ""
                                   << "-"
                                   << ""
                                   << "";
    }
    void testInstancesNeverReachTheUsersKeypad()
    {
        QFETCH(QString, bundle);
        QFETCH(QString, bridge);
        QFETCH(QString, testHelper);
        QFETCH(QString, path);
        // Starts empty, so variables of the test run itself can't affect the result.
        QProcessEnvironment environment;
        if (bridge != u"-")
            environment.insert(u"WIBBELT_BRIDGE"_qs, bridge);
        if (!testHelper.isEmpty())
            environment.insert(u"TAVRIN_N3_TEST_HELPER"_qs, testHelper);
        std::optional<QString> identifier;
        if (bundle == u"release")
            identifier = locations::releaseBundleIdentifier();
        else if (bundle == u"dev")
            identifier = locations::developmentBundleIdentifier();
        // The table writes a missing path as an empty string, so an empty optional is turned into
        // one before comparing.
        QCOMPARE(N3Service::helperPath(identifier, environment, u"/opt/tavrin"_qs).value_or(QString()), path);
    }
};

TAVRIN_TEST(N3ServiceTest)
#include "N3ServiceTest.moc"
