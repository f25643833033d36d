/*
 * Checks how the display settings survive storage and how a block's summary line is put together.
 * Most tests write JSON under the defaults key or save a preferences value, then load it and
 * compare the result. They share that one key, which init clears before each test and each data
 * row. The last test needs no storage and calls TrmnlLayout::summary directly.
 */
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "Tavrin/Display/Trmnl/TrmnlLayout.h"
#include "common/Defaults.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

namespace {

using Order = std::vector<TrmnlBlock>;

// Compares by stored name, so a failed check prints words instead of enum values.
QStringList blockNames(const Order& order)
{
    QStringList out;
    for (TrmnlBlock block : order)
        out << TrmnlBlocks::rawValue(block);
    return out;
}

// A complete, readable value with settings that differ from the defaults, so a test can tell that
// they were taken over. It leaves out automaticFocus, which may be missing.
QJsonObject storedPrefs(const QStringList& order)
{
    return QJsonObject{{u"enabled"_qs, true},
                       {u"order"_qs, QJsonArray::fromStringList(order)},
                       {u"hidden"_qs, QJsonArray{u"quote"_qs}},
                       {u"discreet"_qs, QJsonArray{u"agenda"_qs}}};
}

} // namespace

// The display's settings as storedPrefs under "trmnl.preferences", and the summary line.
class TrmnlPreferencesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Defaults::standard().remove(TrmnlPreferences::defaultsKey()); }

    void nothingStoredGivesTheDefaults()
    {
        const TrmnlPreferences prefs = TrmnlPreferences::load();
        QVERIFY(!prefs.enabled);
        // With nothing stored, agenda and quote come before sessions. A stored but empty order is
        // completed differently and puts them last, see the "empty" row below.
        QCOMPARE(blockNames(prefs.order),
                 QStringList({u"focus"_qs, u"mac"_qs, u"goals"_qs, u"todos"_qs, u"agenda"_qs, u"quote"_qs,
                              u"sessions"_qs, u"today"_qs, u"decisions"_qs, u"report"_qs}));
        QVERIFY(prefs.hidden.isEmpty() && prefs.discreet.isEmpty());
        // Asks whether a choice was stored, not whether it is off. The next line gives the
        // effective setting, which is on when there is none.
        QVERIFY(!prefs.automaticFocus);
        QVERIFY(prefs.automaticFocusOn());
    }

    void theStoredOrderIsCompleted_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("sessions, today") << QStringList{u"sessions"_qs, u"today"_qs}
                                         << QStringList{u"focus"_qs,    u"mac"_qs,   u"goals"_qs,     u"todos"_qs,
                                                        u"sessions"_qs, u"today"_qs, u"decisions"_qs, u"report"_qs,
                                                        u"agenda"_qs,   u"quote"_qs};
        QTest::newRow("mac, focus") << QStringList{u"mac"_qs, u"focus"_qs}
                                    << QStringList{u"mac"_qs,       u"focus"_qs,  u"sessions"_qs, u"today"_qs,
                                                   u"decisions"_qs, u"report"_qs, u"goals"_qs,    u"todos"_qs,
                                                   u"agenda"_qs,    u"quote"_qs};
        QTest::newRow("empty") << QStringList{}
                               << QStringList{u"focus"_qs, u"mac"_qs,       u"goals"_qs,  u"todos"_qs,  u"sessions"_qs,
                                              u"today"_qs, u"decisions"_qs, u"report"_qs, u"agenda"_qs, u"quote"_qs};
        // The second "today" is dropped and the first keeps its place. As focus is named, mac is
        // added near the end instead of leading.
        QTest::newRow("today twice") << QStringList{u"today"_qs, u"today"_qs, u"focus"_qs}
                                     << QStringList{u"today"_qs,  u"focus"_qs, u"sessions"_qs, u"decisions"_qs,
                                                    u"report"_qs, u"goals"_qs, u"todos"_qs,    u"mac"_qs,
                                                    u"agenda"_qs, u"quote"_qs};
    }
    void theStoredOrderIsCompleted()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, loaded);
        QVERIFY(Defaults::standard().setValue(TrmnlPreferences::defaultsKey(), storedPrefs(order)));
        const TrmnlPreferences prefs = TrmnlPreferences::load();
        QCOMPARE(blockNames(prefs.order), loaded);
        QVERIFY(prefs.enabled);
        QCOMPARE(prefs.hidden, QSet<TrmnlBlock>{TrmnlBlock::quote});
        QCOMPARE(prefs.discreet, QSet<TrmnlBlock>{TrmnlBlock::agenda});
    }

    // One bad part spoils the whole value: nothing is taken over from the parts that can be read.
    // The result hides the ten blocks and is off, unlike an absent value, which hides none.
    void anUnreadableValueHidesEverything_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QJsonObject noDiscreet = storedPrefs({});
        noDiscreet.remove(u"discreet"_qs);
        QTest::newRow("without discreet") << QJsonValue(noDiscreet);
        QTest::newRow("an unknown block") << QJsonValue(storedPrefs({u"focus"_qs, u"weather"_qs}));
        QJsonObject wrongType = storedPrefs({});
        // Text is not converted to a flag.
        wrongType[u"enabled"_qs] = u"yes"_qs;
        QTest::newRow("enabled not a flag") << QJsonValue(wrongType);
        // Block names are compared with regard to case.
        QTest::newRow("a block in capitals") << QJsonValue(storedPrefs({u"Focus"_qs}));
    }
    void anUnreadableValueHidesEverything()
    {
        QFETCH(QJsonValue, value);
        QVERIFY(Defaults::standard().setValue(TrmnlPreferences::defaultsKey(), value));
        const TrmnlPreferences prefs = TrmnlPreferences::load();
        QVERIFY(!prefs.enabled);
        // The stored value hid just the quote and had enabled set, so this result can't come from
        // reading it in part.
        QCOMPARE(prefs.hidden.size(), 10);
        QCOMPARE(prefs.order, TrmnlPreferences::defaultOrder());
        QVERIFY(prefs.discreet.isEmpty());
    }

    void anUnsetAutomaticFocusStaysUnset()
    {
        TrmnlPreferences prefs;
        prefs.enabled = true;
        prefs.save();
        // Unset is stored by leaving the key out, which keeps it apart from a stored false.
        QVERIFY(!Defaults::standard().value(TrmnlPreferences::defaultsKey()).toObject().contains(u"automaticFocus"_qs));
        QCOMPARE(TrmnlPreferences::load(), prefs);
        prefs.automaticFocus = false;
        prefs.save();
        // Compared as an optional, because a plain false test would also pass for an unset value.
        QCOMPARE(TrmnlPreferences::load().automaticFocus, std::optional(false));
    }

    // The line is the count and the word, then up to two names. A name is cut to 26 characters, so
    // 30 letters lose four, without an ellipsis. The separator appears only when names follow.
    void theSummaryLine_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("blockNames");
        QTest::addColumn<bool>("discreet");
        QTest::addColumn<QString>("line");
        const QStringList three = {u"Alpha"_qs, u"Beta"_qs, u"Gamma"_qs};
        QTest::newRow("two names") << qint64(3) << three << false << u"3 waiting · Alpha, Beta"_qs;
        QTest::newRow("discreet") << qint64(3) << three << true << u"3 waiting"_qs;
        // The count comes from the caller, not from the number of names.
        QTest::newRow("no names") << qint64(3) << QStringList() << false << u"3 waiting"_qs;
        QTest::newRow("long name") << qint64(1) << QStringList{QString(30, u'n')} << false
                                   << u"1 waiting · "_qs + QString(26, u'n');
        QTest::newRow("zero") << qint64(0) << QStringList() << false << u"0 waiting"_qs;
    }
    void theSummaryLine()
    {
        QFETCH(qint64, count);
        // Within this test the name stands for the fetched list and hides the helper function
        // above.
        QFETCH(QStringList, blockNames);
        QFETCH(bool, discreet);
        QFETCH(QString, line);
        QCOMPARE(TrmnlLayout::summary(count, u"waiting"_qs, blockNames, discreet), line);
    }
};

TAVRIN_TEST(TrmnlPreferencesTest)
#include "TrmnlPreferencesTest.moc"
