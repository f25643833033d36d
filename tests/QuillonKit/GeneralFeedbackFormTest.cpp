#include "QuillonKit/Reports/GeneralFeedbackForm.h"
#include "QuillonKit/QVNL10n.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
namespace form = tavrin::quillon::generalFeedbackForm;

using Error = std::optional<QString>;

class GeneralFeedbackFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void theSummaryNeedsFiveCharacters_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<Error>("error");
        QTest::newRow("blank lines") << u"  \n\t \n"_qs << Error(u"Please enter a summary"_qs);
        QTest::newRow("four letters padded") << u"   abcd  "_qs << Error(u"Summary must be at least 5 characters"_qs);
        // A thumbs-up with a skin tone is two code points and one character.
        QTest::newRow("five with a composed emoji") << u"abcd\U0001F44D\U0001F3FD"_qs << Error();
        QTest::newRow("four with a composed emoji")
            << u"abc\U0001F44D\U0001F3FD"_qs << Error(u"Summary must be at least 5 characters"_qs);
    }
    void theSummaryNeedsFiveCharacters()
    {
        QFETCH(QString, summary);
        QFETCH(Error, error);
        QCOMPARE(form::summaryError(summary), error);
    }

    void theDetailsNeedTenCharactersAndMustFitWhole_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Error>("error");
        QTest::newRow("empty") << QString() << u"general"_qs << Error(u"Please provide details"_qs);
        QTest::newRow("nine") << u" 123456789 "_qs << u"general"_qs
                              << Error(u"Please provide at least 10 characters"_qs);
        QTest::newRow("ten") << u" 1234567890\n"_qs << u"general"_qs << Error();
        // "\n\nGeneral Feedback · 3/5" adds 24 characters.
        QTest::newRow("filed text exactly at the limit") << QString(1076, u'x') << u"general"_qs << Error();
        QTest::newRow("one over with the kind line")
            << QString(1077, u'x') << u"general"_qs
            << Error(u"Too long: 1,101/1,100 characters with kind and rating — please shorten"_qs);
        QTest::newRow("a shorter kind leaves more room") << QString(1086, u'x') << u"praise"_qs << Error();
    }
    void theDetailsNeedTenCharactersAndMustFitWhole()
    {
        QFETCH(QString, details);
        QFETCH(QString, kind);
        QFETCH(Error, error);
        QCOMPARE(form::detailsError(details, kind, 3), error);
    }

    void theFiledTextNamesTheKindInTheLanguageShown_data()
    {
        QTest::addColumn<QVNLanguage>("language");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("praise") << QVNLanguage::en << u"praise"_qs << u"Works well\n\nPraise · 5/5"_qs;
        QTest::newRow("Lob") << QVNLanguage::de << u"praise"_qs << u"Works well\n\nLob · 5/5"_qs;
        QTest::newRow("unknown kind") << QVNLanguage::en << u"other"_qs << u"Works well\n\nother · 5/5"_qs;
    }
    void theFiledTextNamesTheKindInTheLanguageShown()
    {
        QFETCH(QVNLanguage, language);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QVNL10n::pinned() = language;
        QCOMPARE(form::feedbackText(u"  Works well \n"_qs, kind, 5), text);
    }

    void theTitleIsTheFirstHundredCharactersOfTheSummary()
    {
        QCOMPARE(form::title(u"  "_qs + QString(150, u'a') + u"  "_qs), QString(100, u'a'));
        QCOMPARE(form::title(u" Short one "_qs), u"Short one"_qs);
    }

    void theThanksNameTheTesterAndWhatHappened_data()
    {
        QTest::addColumn<std::optional<QString>>("handle");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("text");
        QTest::newRow("arrived, no handle")
            << std::optional<QString>() << false
            << u"Thanks — it arrived. You'll hear from us as soon as someone looks at it."_qs;
        QTest::newRow("kept, with handle")
            << std::optional<QString>(u"kestrel"_qs) << true
            << u"Thanks, kestrel — saved on this device. It will be sent as soon as you are online again."_qs;
        QTest::newRow("empty handle") << std::optional<QString>(QString()) << false
                                      << u"Thanks — it arrived. You'll hear from us as soon as someone looks at it."_qs;
    }
    void theThanksNameTheTesterAndWhatHappened()
    {
        QFETCH(std::optional<QString>, handle);
        QFETCH(bool, queued);
        QFETCH(QString, text);
        QCOMPARE(form::thanks(handle, queued), text);
    }
};

TAVRIN_TEST(GeneralFeedbackFormTest)
#include "GeneralFeedbackFormTest.moc"
