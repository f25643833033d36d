/*
 * Checks the note that asks a tool's sessions to hand over before its limit: where its file lies
 * for each build, what it says, how it is written and read back, and how markers of seen notes are
 * tidied. File names and tidying depend on a process-wide bundle identifier, which a scope object
 * swaps and restores. The files go into the support folder, which is removed after each row, so a
 * test starts without one.
 */
#include "Tavrin/Usage/PauseSignal.h"
#include "common/Locations.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Tool = PauseSignal::Tool;

namespace {

const QDateTime pauseNow = QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc());

// Runs the rest of the scope as a build with `identifier`, then goes back to the test's own.
class BundleScope final {
public:
    // The old identifier is saved in the initialiser, before the body overwrites it.
    explicit BundleScope(std::optional<QString> identifier) : m_before(locations::bundleIdentifier())
    {
        locations::setBundleIdentifier(std::move(identifier));
    }
    // Runs on each way out of the scope, also when a failed check returns early, so the next row
    // does not inherit this build's identifier.
    ~BundleScope() { locations::setBundleIdentifier(m_before); }
    // A copy would restore the identifier a second time, possibly in the middle of another scope.
    Q_DISABLE_COPY_MOVE(BundleScope)

private:
    std::optional<QString> m_before;
};

// Hidden entries and folders are listed too, since tidying has to deal with both; sorting by name
// makes the list comparable.
QStringList seenEntries()
{
    return QDir(PauseSignal::seenFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class PauseSignalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The note gives the reset as a local time of day, so "9:30 AM" needs both a fixed zone
        // and the US format.
        qputenv("TZ", "UTC");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { QDir(locations::supportDir()).removeRecursively(); }

    void theFilesAreNamedPerBuild_data()
    {
        QTest::addColumn<std::optional<QString>>("identifier");
        QTest::addColumn<QString>("claude");
        QTest::addColumn<QString>("codex");
        // The release build has the plain names, and its Claude file does not name the tool. Other
        // builds put tool and identifier into both names, so their notes do not land in the
        // release build's files.
        QTest::newRow("release") << std::optional(locations::releaseBundleIdentifier()) << u"pause.json"_qs
                                 << u"pause-codex.json"_qs;
        QTest::newRow("another bundle") << std::optional(u"org.example.Other"_qs)
                                        << u"pause-claude-org.example.Other.json"_qs
                                        << u"pause-codex-org.example.Other.json"_qs;
        QTest::newRow("unbundled") << std::optional<QString>() << u"pause-claude-unbundled.json"_qs
                                   << u"pause-codex-unbundled.json"_qs;
    }
    void theFilesAreNamedPerBuild()
    {
        QFETCH(std::optional<QString>, identifier);
        QFETCH(QString, claude);
        QFETCH(QString, codex);
        const BundleScope bundle(identifier);
        QCOMPARE(PauseSignal::filePath(Tool::claude), locations::supportDir() + u'/' + claude);
        QCOMPARE(PauseSignal::filePath(Tool::codex), locations::supportDir() + u'/' + codex);
        // Unlike the pause files, the marker folder is the same for each build.
        QCOMPARE(PauseSignal::seenFolder(), locations::supportDir() + u"/pause-seen"_qs);
    }

    void theNoteSaysWhenAndWhoCarriesOn_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<double>("minutes"); // −1: none
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("successor");
        const QString claude = u"Note from Tavrin on Ada\u2019s behalf: the Claude Code limit will be reached "_qs;
        QTest::newRow("no minutes") << Tool::claude << -1.0 << false << claude + u"soon. Bring"_qs << u"Codex"_qs;
        // Minutes are rounded to the nearest five but not below 5, so both 0 and 2 are shown as 5.
        QTest::newRow("0 minutes") << Tool::claude << 0.0 << false << claude + u"in about 5 minutes. Bring"_qs
                                   << u"Codex"_qs;
        QTest::newRow("2 minutes") << Tool::claude << 2.0 << false << claude + u"in about 5 minutes. Bring"_qs
                                   << u"Codex"_qs;
        // 12.4 / 5 = 2.48 rounds down to 10 minutes; 12.5 in the next row is exactly halfway and
        // goes up to 15.
        QTest::newRow("12.4 minutes") << Tool::claude << 12.4 << false << claude + u"in about 10 minutes. Bring"_qs
                                      << u"Codex"_qs;
        QTest::newRow("12.5 minutes") << Tool::claude << 12.5 << false << claude + u"in about 15 minutes. Bring"_qs
                                      << u"Codex"_qs;
        // The openings run on to "Bring", so they also show that nothing else stands between the
        // time and the request; the bracket appears in this row only.
        QTest::newRow("47.5 minutes, reset tomorrow")
            << Tool::claude << 47.5 << true
            << claude + u"in about 50 minutes (free again only from tomorrow 9:30 AM). Bring"_qs << u"Codex"_qs;
        QTest::newRow("Codex")
            << Tool::codex << -1.0 << false
            << u"Note from Tavrin on Ada\u2019s behalf: the Codex limit will be reached soon. Bring"_qs
            << u"Claude Code"_qs;
    }
    void theNoteSaysWhenAndWhoCarriesOn()
    {
        QFETCH(Tool, tool);
        QFETCH(double, minutes);
        QFETCH(bool, reset);
        QFETCH(QString, opening);
        QFETCH(QString, successor);
        const PauseSignal signal = PauseSignal::make(tool, minutes < 0 ? std::nullopt : std::optional(minutes),
                                                     reset ? std::optional(pauseNow.addSecs(84600)) : std::nullopt,
                                                     pauseNow, u"Ada"_qs);
        QVERIFY2(signal.text.startsWith(opening), qPrintable(signal.text));
        // The successor is the other tool: a Claude note names Codex, a Codex note names Claude
        // Code.
        QVERIFY(signal.text.contains(u"\u201c## \u00dcbergabe\u201d: what changed, what is half done, the next step, "
                                     u"which checks ran \u2014 so "_qs
                                     + successor + u" can continue there;"_qs));
        QVERIFY(signal.text.endsWith(u"where to pick up. Safety and approval rules apply unchanged."_qs));
        QCOMPARE(signal.at, pauseNow);
        // A note holds for two hours from its making, whatever the forecast or the reset says.
        QCOMPARE(signal.until, pauseNow.addSecs(7200));
        // The id is an upper-case UUID without braces.
        QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs)
                    .match(signal.id)
                    .hasMatch());
        // Each call makes a new id, so two notes with the same content can still be told apart.
        QVERIFY(PauseSignal::make(tool, std::nullopt, std::nullopt, pauseNow, u"Ada"_qs).id != signal.id);
    }

    void aWrittenSignalIsOneCompactObjectInSecondsSince1970()
    {
        // The extra 250 ms show that fractions of a second survive the trip through the file.
        PauseSignal signal = PauseSignal::make(Tool::codex, 20, std::nullopt, pauseNow.addMSecs(250), u"Ada"_qs);
        const QString path = PauseSignal::filePath(Tool::codex);
        QVERIFY(signal.write(path)); // the support folder does not exist yet
        const QByteArray bytes = test::readFile(path);
        // Indented JSON would contain line breaks.
        QVERIFY(!bytes.contains('\n'));
        const QJsonObject object = QJsonDocument::fromJson(bytes).object();
        // QJsonObject returns its keys sorted, so this is the full set of fields, not their order
        // in the file.
        QCOMPARE(object.keys(), (QStringList{u"at"_qs, u"id"_qs, u"text"_qs, u"until"_qs}));
        // QCOMPARE allows doubles a small relative difference, about 2 ms at this size, so a lost
        // quarter second would still fail.
        QCOMPARE(object.value(u"at"_qs).toDouble(), 1797501600.25);
        QCOMPARE(object.value(u"until"_qs).toDouble(), 1797508800.25);
        // Equality covers the id and both times, so nothing is rounded on the way out or back.
        QCOMPARE(PauseSignal::decode(bytes), std::optional(signal));

        // A second signal replaces the first whole; no temporary file is left beside it.
        const PauseSignal newer = PauseSignal::make(Tool::codex, std::nullopt, std::nullopt, pauseNow, u"Ada"_qs);
        QVERIFY(newer.write(path));
        QCOMPARE(PauseSignal::decode(test::readFile(path)), std::optional(newer));
        QCOMPARE(QDir(locations::supportDir()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    }

    void onlyWholeSignalsDecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // Cut off in the middle, as a half-written file would be.
        QTest::newRow("not JSON") << QByteArray("{\"id\":");
        // Valid JSON, but not an object.
        QTest::newRow("an array") << QByteArray("[]");
        // The date has to be a JSON number; text is refused even when it holds digits.
        QTest::newRow("dates as text") << QByteArray("{\"id\":\"A\",\"at\":\"1\",\"until\":2,\"text\":\"t\"}");
        QTest::newRow("no text") << QByteArray("{\"id\":\"A\",\"at\":1,\"until\":2}");
    }
    void onlyWholeSignalsDecode()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!PauseSignal::decode(bytes));
    }

    void writingIntoAFileInTheWayFails()
    {
        // A plain file takes the folder's place, so the folder cannot be made and the write has to
        // report an error with a message.
        test::writeFileAt(locations::supportDir(), "a file where the folder belongs");
        const Result<void> written = PauseSignal::make(Tool::claude, 5, std::nullopt, pauseNow, u"Ada"_qs)
                                         .write(PauseSignal::filePath(Tool::claude));
        QVERIFY(!written);
        QVERIFY(!written.error().isEmpty());
        // cleanup removes folders, not a plain file of that name. Left behind, it would make the
        // writes of later tests fail as well.
        QFile::remove(locations::supportDir());
    }

    void clearingAMissingFileIsFine()
    {
        PauseSignal::clear(PauseSignal::filePath(Tool::claude));
        QVERIFY(!QFile::exists(PauseSignal::filePath(Tool::claude)));
    }

    void tidyingTheMarkersKeepsTheNamedOnesInTheReleaseBuildOnly_data()
    {
        QTest::addColumn<std::optional<QString>>("identifier");
        QTest::addColumn<QStringList>("left");
        // Of the five entries written below, the two named ones stay; the old marker, the hidden
        // one and the folder with its content go.
        QTest::newRow("release") << std::optional(locations::releaseBundleIdentifier())
                                 << QStringList{u"KEEP-1"_qs, u"project-pause"_qs};
        QTest::newRow("another bundle: never touched")
            << std::optional(u"org.example.Other"_qs)
            << QStringList{u".hidden-old"_qs, u"KEEP-1"_qs, u"OLD-2"_qs, u"old-folder"_qs, u"project-pause"_qs};
    }
    void tidyingTheMarkersKeepsTheNamedOnesInTheReleaseBuildOnly()
    {
        QFETCH(std::optional<QString>, identifier);
        QFETCH(QStringList, left);
        const BundleScope bundle(identifier);
        const QString seen = PauseSignal::seenFolder();
        // The entries cover a named marker, an unnamed one, a hidden one and a second name that is
        // kept because the caller lists it.
        for (const QString& name : {u"KEEP-1"_qs, u"OLD-2"_qs, u".hidden-old"_qs, u"project-pause"_qs})
            test::writeFileAt(seen + u'/' + name, "seen");
        test::writeFileAt(seen + u"/old-folder/session"_qs, "seen");

        PauseSignal::clearSeen({u"KEEP-1"_qs, u"project-pause"_qs});

        QCOMPARE(seenEntries(), left);
    }

    void tidyingWithoutAMarkerFolderDoesNothing()
    {
        // The release identifier matters here: another build leaves the markers alone anyway, so
        // the missing folder would not be put to the test.
        const BundleScope bundle(locations::releaseBundleIdentifier());
        PauseSignal::clearSeen({});
        // Tidying must not create the folder it was asked to clear.
        QVERIFY(!QFileInfo::exists(PauseSignal::seenFolder()));
    }
};

TAVRIN_TEST(PauseSignalTest)

#include "PauseSignalTest.moc"
