/*
 * Pins the kit language and checks which parts of the voice language list and the
 * pre-classification list change with it. A second test picks a language and reads it back both
 * through the class and straight from the Defaults store. Both work on process-wide state, so
 * cleanup, which QtTest runs after each test function and data row, drops the pin and the saved
 * language.
 */
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Voice/QVNVoiceLanguages.h"
#include "common/Defaults.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;

class VoiceLanguagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        QVNL10n::pinned() = std::nullopt;
        QVNVoiceLanguages::setSaved(std::nullopt);
    }

    void onlyTheAutomaticEntryFollowsTheKitLanguage_data()
    {
        QTest::addColumn<QVNLanguage>("language");
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("featureLabel");
        QTest::newRow("English") << QVNLanguage::en << u"Auto-detect"_qs << u"Feature"_qs;
        QTest::newRow("German") << QVNLanguage::de << u"Automatisch"_qs << u"Wunsch"_qs;
    }
    void onlyTheAutomaticEntryFollowsTheKitLanguage()
    {
        QFETCH(QVNLanguage, language);
        QFETCH(QString, automatic);
        QFETCH(QString, featureLabel);
        QVNL10n::pinned() = language;
        const auto languages = QVNVoiceLanguages::all();
        // Thirteen is the automatic entry plus the twelve codes below.
        QCOMPARE(languages.size(), size_t(13));
        QCOMPARE(languages.front().code, std::nullopt);
        QCOMPARE(languages.front().label, automatic);
        QStringList codes;
        // Starts at 1 because the front entry has no code, and dereferencing its empty optional
        // would be undefined.
        for (size_t i = 1; i < languages.size(); ++i)
            codes << *languages[i].code;
        QCOMPARE(codes,
                 (QStringList{u"de"_qs, u"en"_qs, u"tr"_qs, u"ru"_qs, u"es"_qs, u"fr"_qs, u"it"_qs, u"pl"_qs, u"pt"_qs,
                              u"ar"_qs, u"ja"_qs, u"zh"_qs}));
        // Index 6 is fr: automatic takes 0, then de 1, en 2, tr 3, ru 4, es 5. The label is the
        // same under both pinned languages.
        QCOMPARE(languages[6].label, u"Français"_qs);
        QCOMPARE(languages[6].flag, u"🇫🇷"_qs);
        const auto kinds = QVNVoiceLanguages::preClassifications();
        QStringList wires;
        for (const auto& kind : kinds)
            wires << kind.wire;
        QCOMPARE(wires, (QStringList{u"bug"_qs, u"featureRequest"_qs, u"idea"_qs, u"problem"_qs, u"changeRequest"_qs}));
        // The wire values above are the same in both rows; only this label moves with the
        // language.
        QCOMPARE(kinds[1].label, featureLabel);
    }

    void thePickedLanguageIsRememberedUntilAutomaticIsPickedAgain()
    {
        QCOMPARE(QVNVoiceLanguages::saved(), std::nullopt);
        QVNVoiceLanguages::setSaved(u"fr"_qs);
        QCOMPARE(QVNVoiceLanguages::saved(), std::optional<QString>(u"fr"_qs));
        const QString key = QString::fromUtf16(QVNVoiceLanguages::savedKey);
        QCOMPARE(tavrin::Defaults::standard().value(key).toString(), u"fr"_qs);
        QVNVoiceLanguages::setSaved(std::nullopt);
        QCOMPARE(QVNVoiceLanguages::saved(), std::nullopt);
        // Picking automatic has to remove the key, not store an empty value under it.
        QVERIFY(!tavrin::Defaults::standard().all().contains(key));
    }
};

TAVRIN_TEST(VoiceLanguagesTest)
#include "VoiceLanguagesTest.moc"
