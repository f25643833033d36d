/*
 * Checks how the kit chooses between German and English and how it writes money in each. A pin
 * decides first, then the application's list, then the system's; only the first entry of the first
 * list that has one counts, and anything but German means English. isGermanFor and moneyIn get all
 * they need as arguments, which suits tables, while isGerman, text and money depend on the pin and
 * the default locale, shared by the whole process.
 */
#include "QuillonKit/QVNL10n.h"
#include "tests/support/TestRegistry.h"

#include <QLocale>
#include <QtTest>

using namespace tavrin::quillon;

using Pin = std::optional<QVNLanguage>;
Q_DECLARE_METATYPE(Pin)

class KitLanguageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each row, failed ones included. Without it a
    // pin or default locale set by one test would decide the language in the next.
    void cleanup()
    {
        QVNL10n::pinned() = std::nullopt;
        QLocale::setDefault(QLocale::system());
    }

    void theFirstLanguageOfTheFirstListDecides_data()
    {
        QTest::addColumn<Pin>("pin");
        QTest::addColumn<QStringList>("application");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<bool>("german");
        const QStringList none;
        QTest::newRow("pinned de on an English system")
            << Pin(QVNLanguage::de) << QStringList{u"en-US"_qs} << QStringList{u"en"_qs} << true;
        QTest::newRow("pinned en on a German system")
            << Pin(QVNLanguage::en) << QStringList{u"de-DE"_qs} << QStringList{u"de"_qs} << false;
        QTest::newRow("application German first") << Pin() << QStringList{u"de-DE"_qs, u"en"_qs} << none << true;
        QTest::newRow("application English before German")
            << Pin() << QStringList{u"en"_qs, u"de"_qs} << QStringList{u"de"_qs} << false;
        QTest::newRow("no application list: the system's") << Pin() << none << QStringList{u"de-CH"_qs} << true;
        QTest::newRow("both empty: English") << Pin() << none << none << false;
        QTest::newRow("upper case tag") << Pin() << QStringList{u"DE-AT"_qs} << none << true;
        // The language part of the tag decides, not the region: "en-DE" is English, as "de-CH"
        // above is German.
        QTest::newRow("German region alone is English") << Pin() << QStringList{u"en-DE"_qs} << none << false;
        // "Base" names no language, yet it is an entry, so the application's list is not empty and
        // the German system list is never asked.
        QTest::newRow("Base") << Pin() << QStringList{u"Base"_qs} << QStringList{u"de"_qs} << false;
    }
    void theFirstLanguageOfTheFirstListDecides()
    {
        QFETCH(Pin, pin);
        QFETCH(QStringList, application);
        QFETCH(QStringList, system);
        QFETCH(bool, german);
        QCOMPARE(QVNL10n::isGermanFor(pin, application, system), german);
    }

    void aPinOutranksTheApplicationsLocaleUntilItIsLifted()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(QVNL10n::isGerman());
        QVNL10n::pinned() = QVNLanguage::en;
        QVERIFY(!QVNL10n::isGerman());
        // The English text comes first and the German second; swapping them would show the wrong
        // language without any error.
        QCOMPARE(QVNL10n::text(u"Close", u"Schließen"), u"Close"_qs);
        QVNL10n::pinned() = std::nullopt;
        QVERIFY(QVNL10n::isGerman());
        // A German region with the English language must still give English.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Germany));
        QVERIFY(!QVNL10n::isGerman());
    }

    void moneyFollowsTheLanguagesCurrencyFormat_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // German puts the sign after the amount with a no-break space between, so an ordinary
        // space in the expected text would fail.
        QTest::newRow("German euro") << true << 1234.5 << u"EUR"_qs << u"1.234,50\u00A0€"_qs;
        QTest::newRow("English euro") << false << 1234.5 << u"EUR"_qs << u"€1,234.50"_qs;
        QTest::newRow("cents") << false << 0.07 << u"EUR"_qs << u"€0.07"_qs;
        QTest::newRow("English dollar") << false << 12.5 << u"USD"_qs << u"$12.50"_qs;
        // An unknown code gets the same plain form in both languages: a decimal point, two places,
        // then the code, even where German would write a comma.
        QTest::newRow("unknown currency, German") << true << 12.5 << u"XQQ"_qs << u"12.50 XQQ"_qs;
        QTest::newRow("no currency") << false << 3.0 << QString() << u"3.00 "_qs;
    }
    void moneyFollowsTheLanguagesCurrencyFormat()
    {
        QFETCH(bool, german);
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QCOMPARE(QVNL10n::moneyIn(german, amount, currency), text);
    }

    void moneyAsksTheLanguageOfTheMoment()
    {
        // The same amount is asked for twice with only the pin changed, so a language or text
        // remembered from the first call would fail the second.
        QVNL10n::pinned() = QVNLanguage::de;
        QCOMPARE(QVNL10n::money(2.0, u"EUR"_qs), u"2,00\u00A0€"_qs);
        QVNL10n::pinned() = QVNLanguage::en;
        QCOMPARE(QVNL10n::money(2.0, u"EUR"_qs), u"€2.00"_qs);
    }
};

TAVRIN_TEST(KitLanguageTest)
#include "KitLanguageTest.moc"
