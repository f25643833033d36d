/*
 * Checks that a failure reaches the status line and the log together: the line shows the short
 * text behind a warning mark, the log an entry with level and category. The first test calls
 * reportFailure directly, with rows from its data function. The second provokes a real failure, by
 * saving the settings into a folder that refuses writes. Both read the log through
 * test::appLogText, so the redirect made in initTestCase has to be in place before they run.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"
#include "tests/support/AppLog.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QLoggingCategory>
#include <QtTest>

#include <unistd.h>

using namespace tavrin;

// A feature's own category, as each feature folder declares one.
Q_LOGGING_CATEGORY(lcSomeFeature, "tavrin.somefeature")

// How a slice tells of a failure: the status line with its mark, and the same words (or more)
// in the log under the feature's category.
class FailureReportTest final : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // Held in an optional so that the redirect begins before the first test and ends after the
    // last, whatever the lifetime of the test object.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    // An empty "logged" means that the status text itself is expected in the log. "error" decides
    // the log level alone: the status line carries the same ⚠️ for WARN and ERROR.
    void aFailureIsShownAndLogged_data()
    {
        QTest::addColumn<bool>("ownCategory");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("the text") << false << false << "Jcode not found" << QString() << "⚠️ Jcode not found"
                                  << "WARN tavrin.store: Jcode not found";
        QTest::newRow("the feature's category")
            << true << false << "Idea inbox: gh CLI not found" << QString() << "⚠️ Idea inbox: gh CLI not found"
            << "WARN tavrin.somefeature: Idea inbox: gh CLI not found";
        // The shown text stops at "any of t" while the log keeps the sentence to its end, so the
        // entry must be built from "logged" and not from "text".
        QTest::newRow("the log says more")
            << true << true << "atlas: fatal: not a git repository (or any of t"
            << "deep atlas: fatal: not a git repository (or any of the parent directories): .git"
            << "⚠️ atlas: fatal: not a git repository (or any of t"
            << "ERROR tavrin.somefeature: deep atlas: fatal: not a git repository (or any of the parent "
               "directories): .git";
        QTest::newRow("a failed write") << true << true << "Goals not saved (disk full)" << QString()
                                        << "⚠️ Goals not saved (disk full)"
                                        << "ERROR tavrin.somefeature: Goals not saved (disk full)";
        QTest::newRow("quotes kept") << false << false << "Model “gpt-x” not offered by your AI endpoint" << QString()
                                     << "⚠️ Model “gpt-x” not offered by your AI endpoint"
                                     << "WARN tavrin.store: Model “gpt-x” not offered by your AI endpoint";
    }
    void aFailureIsShownAndLogged()
    {
        QFETCH(bool, ownCategory);
        QFETCH(bool, error);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QFETCH(QString, status);
        QFETCH(QString, logLine);
        test::StoreFixture fixture;
        // A success comes first, so the failure has to replace a line that is already shown.
        fixture.store().reportSuccess(lcStore(), QStringLiteral("before"));
        fixture.store().reportFailure(ownCategory ? lcSomeFeature() : lcStore(), text, logged,
                                      error ? QtCriticalMsg : QtWarningMsg);
        QCOMPARE(fixture.store().state().statusLine(), status);
        const QString log = test::appLogText();
        // The newline pins the end of the entry: a log line running on past the expected words
        // would not match.
        QVERIFY2(log.contains(logLine + u'\n'), qPrintable(log.right(600)));
        // Where the log says more, the shortened line is not logged besides.
        if (!logged.isEmpty())
            QVERIFY(!log.contains(u": "_qs + text + u'\n'));
    }

    // A settings file that cannot be written is reported and handed back as a failure.
    void aSettingsSaveIntoAReadOnlyFolderIsReported()
    {
        // Root may write into a folder without write permission, so the save would succeed. The
        // test is then handed by name to failureUnprivileged, and an empty string back counts as a
        // pass.
        if (geteuid() == 0) {
            const QString failure = test::failureUnprivileged("FailureReportTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        test::StoreFixture fixture;
        const test::ReadOnlyFolder folder(QFileInfo(Defaults::standard().filePath()).absolutePath());
        // Without this check a folder that stayed writable would show up further down as a missing
        // error, far from its cause.
        QVERIFY(folder.isReadOnly());
        fixture.store().changeConfig([](WibbeltConfig& config) { config.userName = QStringLiteral("Ada"); });
        fixture.store().reportSuccess(lcStore(), QStringLiteral("before"));
        // The returned error is the reference for the rest: the same words must stand in brackets
        // in the status line and in the log.
        const Result<void> saved = fixture.store().saveConfig();
        QVERIFY(!saved);
        QVERIFY(!saved.error().isEmpty());
        QCOMPARE(fixture.store().state().statusLine(), u"⚠️ Settings not saved ("_qs + saved.error() + u')');
        QVERIFY(
            test::appLogText().contains(u"ERROR tavrin.store: Settings not saved ("_qs + saved.error() + u")\n"_qs));
        // Either outcome is fine: there is no file to open, or there is one without the new name.
        // "Ada" in it would mean that the refused save wrote after all.
        QFile stored(Defaults::standard().filePath());
        QVERIFY(!stored.open(QIODevice::ReadOnly) || !stored.readAll().contains("Ada"));
    }
};

TAVRIN_TEST(FailureReportTest)

#include "FailureReportTest.moc"
