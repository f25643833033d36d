/*
 * Checks how the state of a report's outbox row and a gate error together become an outcome, and
 * which line that outcome shows to the tester. The first test goes from status and gate to a kind
 * through QVNBugReportOutcome::of. The second builds outcomes directly and compares their text for
 * a language and a handle. That text follows the process-wide default locale, so it is set before
 * text() and put back after each row.
 */
#include "QuillonKit/Reports/QVNBugReportOutcome.h"
#include "common/EnumText.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;

class BugReportOutcomeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each data row, so a German row does not leave its language to the
    // next one.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Only a row that is gone was sent; a row the gate holds is refused, not "waiting to go online".
    void theRowsFateDecidesTheOutcome_data()
    {
        QTest::addColumn<QString>("status"); // empty: no row
        QTest::addColumn<QString>("gate");
        QTest::addColumn<int>("kind");
        using Kind = QVNBugReportOutcome::Kind;
        QTest::newRow("gone") << QString() << QString() << int(Kind::sent);
        QTest::newRow("waiting") << u"pending"_qs << QString() << int(Kind::queued);
        QTest::newRow("on its way") << u"uploading"_qs << QString() << int(Kind::queued);
        QTest::newRow("given up") << u"failed"_qs << QString() << int(Kind::failed);
        // The gate outweighs the status: "failed" alone is failed, but with a gate it is refused,
        // just as "pending" is.
        QTest::newRow("given up at the gate") << u"failed"_qs << u"phone_required"_qs << int(Kind::refused);
        QTest::newRow("held at the gate") << u"pending"_qs << u"approval_required"_qs << int(Kind::refused);
    }
    void theRowsFateDecidesTheOutcome()
    {
        QFETCH(QString, status);
        QFETCH(QString, gate);
        // An empty column stands for a row that no longer exists and becomes nullopt, which
        // without a gate means sent.
        const std::optional<OutboxItemStatus> fate = status.isEmpty()
            ? std::nullopt
            : tavrin::enumFromString<OutboxItemStatus>(status);
        const QVNBugReportOutcome outcome = QVNBugReportOutcome::of(fate, gateErrors::fromRawValue(gate));
        // QTEST compares with the row's "kind" column itself, so that column needs no QFETCH.
        QTEST(int(outcome.kind), "kind");
        QCOMPARE(outcome.gate, gateErrors::fromRawValue(gate));
    }

    void theLineGreetsTheTesterInTheirLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<QString>>("handle");
        QTest::addColumn<QString>("line");
        using Kind = QVNBugReportOutcome::Kind;
        QTest::newRow("sent to Ada")
            << u"en"_qs << int(Kind::sent) << std::optional<QString>(u"Ada"_qs)
            << u"Thanks, Ada — it arrived. You'll hear from us as soon as someone looks at it."_qs;
        // An empty handle reads like a missing one: "Thanks —" without a comma or a gap for the
        // name.
        QTest::newRow("an empty handle")
            << u"en"_qs << int(Kind::queued) << std::optional<QString>(QString())
            << u"Thanks — saved on this device. It will be sent as soon as you are online again."_qs;
        QTest::newRow("kept, German") << u"de"_qs << int(Kind::queued) << std::optional<QString>(u"Ada"_qs)
                                      << u"Danke, Ada — ist auf diesem Gerät gespeichert und wird gesendet, sobald du "
                                         u"wieder online bist."_qs;
        QTest::newRow("failed, German")
            << u"de"_qs << int(Kind::failed) << std::optional<QString>()
            << u"Fehlerbericht konnte nicht gesendet werden. Bitte später erneut versuchen."_qs;
    }
    void theLineGreetsTheTesterInTheirLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        QFETCH(std::optional<QString>, handle);
        // Has to come before text(), which picks its language from the default locale.
        QLocale::setDefault(QLocale(language));
        const QVNBugReportOutcome outcome{QVNBugReportOutcome::Kind(kind), std::nullopt};
        QTEST(outcome.text(handle), "line");
    }
};

TAVRIN_TEST(BugReportOutcomeTest)
#include "BugReportOutcomeTest.moc"
