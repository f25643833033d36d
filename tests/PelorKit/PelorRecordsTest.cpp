/*
 * Checks how register and release records are read from JSON and written back, and how version
 * texts are ordered. The helpers build one complete register document and change a single member
 * in a copy, so a row that fails to read does so for that one member. Readability tests look at
 * whether json::DecodeError is thrown; the others look at the decoded values. Together they fix
 * which members may be missing, and that an absent member stays apart from an empty one.
 */
#include "PelorKit/PelorRegister.h"
#include "PelorKit/PelorRelease.h"
#include "PelorKit/PelorVersion.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The optional members when, tier, hint, the location's params and the hint's action are all
// filled in, so tests can take them away one by one.
QJsonObject featureObject()
{
    return QJsonObject{
        {u"id"_qs, u"speicher-karte"_qs},
        {u"name"_qs, u"Disk Map"_qs},
        {u"area"_qs, u"mac"_qs},
        {u"benefit"_qs, u"Your whole disk by area."_qs},
        {u"when"_qs, QJsonArray{u"Disk almost full"_qs}},
        {u"keywords"_qs, QJsonArray{u"disk full"_qs}},
        {u"location"_qs,
         QJsonObject{{u"route"_qs, u"main"_qs},
                     {u"params"_qs, QJsonObject{{u"list"_qs, u"mac"_qs}}},
                     {u"path"_qs, u"This Mac › Storage"_qs}}},
        {u"proof"_qs, QJsonObject{{u"tests"_qs, QJsonArray{u"DiskMapTest"_qs}}}},
        {u"claims"_qs, QJsonArray{u"Shows every folder."_qs}},
        {u"tier"_qs, u"core"_qs},
        {u"status"_qs, u"confirmed"_qs},
        {u"since"_qs, u"1.3.1"_qs},
        {u"hint"_qs,
         QJsonObject{{u"situation"_qs, u"disk.tight"_qs},
                     {u"text"_qs, u"Disk {percent}% full"_qs},
                     {u"action"_qs, u"Show Map"_qs}}},
    };
}

// The schema version is 0 on purpose of the "complete" row: a reader that took 0 for a missing
// number would reject it.
QJsonObject registerObject(const QJsonObject& feature)
{
    return QJsonObject{
        {u"schema_version"_qs, 0},
        {u"app"_qs,
         QJsonObject{{u"id"_qs, u"org.tavrin.Tavrin"_qs}, {u"name"_qs, u"Tavrin"_qs}, {u"version"_qs, u"2.0.0"_qs}}},
        {u"areas"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"mac"_qs}, {u"name"_qs, u"This Mac"_qs}}}},
        {u"features"_qs, QJsonArray{feature}},
    };
}

// The decoded register is thrown away; what counts is whether decoding throws. Exceptions other
// than DecodeError pass through and fail the test.
bool readable(const QJsonObject& document)
{
    try {
        PelorRegister::fromJson(document);
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

// Works on its own copy, so the caller's object stays whole for the next row. Undefined removes
// the key, while Null is stored as a JSON null; the tests need both, since a missing member and a
// null one are different documents.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

} // namespace

Q_DECLARE_METATYPE(QJsonObject)

class PelorRecordsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registerReadability_data()
    {
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<bool>("readable");
        const QJsonObject feature = featureObject();
        const QJsonObject whole = registerObject(feature);
        QTest::newRow("complete") << whole << true;
        QTest::newRow("no schema version") << with(whole, u"schema_version"_qs, QJsonValue::Undefined) << false;
        QTest::newRow("schema version as text") << with(whole, u"schema_version"_qs, u"0"_qs) << false;
        // The row name doubles as the key to remove, so a failing row names its member.
        for (const char* optional : {"when", "tier", "hint"})
            QTest::newRow(optional) << registerObject(
                with(feature, QString::fromLatin1(optional), QJsonValue::Undefined))
                                    << true;
        // Null in an optional member reads like a missing one. A value of the wrong type, as in
        // the next row, fails even though the member could be left out.
        QTest::newRow("null tier") << registerObject(with(feature, u"tier"_qs, QJsonValue::Null)) << true;
        QTest::newRow("tier as number") << registerObject(with(feature, u"tier"_qs, 3)) << false;
        for (const char* required : {"since", "status", "claims", "proof", "location", "keywords"})
            QTest::newRow(required) << registerObject(
                with(feature, QString::fromLatin1(required), QJsonValue::Undefined))
                                    << false;
        QTest::newRow("null status") << registerObject(with(feature, u"status"_qs, QJsonValue::Null)) << false;
        // The proof object itself is required, but its tests member is not.
        QTest::newRow("empty proof") << registerObject(with(feature, u"proof"_qs, QJsonObject{})) << true;
        // The hint may be missing as a whole, but once it is there it needs its text.
        QTest::newRow("hint without text")
            << registerObject(with(feature, u"hint"_qs, QJsonObject{{u"situation"_qs, u"x"_qs}})) << false;
        QJsonObject unknownKey = whole;
        unknownKey.insert(u"extra"_qs, true);
        QTest::newRow("unknown key ignored") << unknownKey << true;
    }
    void registerReadability()
    {
        QFETCH(QJsonObject, document);
        QFETCH(bool, readable);
        // The leading :: is needed because QFETCH has just declared a local bool of the same name,
        // which hides the function.
        QCOMPARE(::readable(document), readable);
    }

    void optionalFieldsReadAsNone()
    {
        QJsonObject feature = featureObject();
        feature.remove(u"when"_qs);
        feature.remove(u"tier"_qs);
        QJsonObject hint = feature.value(u"hint"_qs).toObject();
        hint.remove(u"action"_qs);
        // toObject gave a copy, so the changed hint has to be put back into the feature.
        feature.insert(u"hint"_qs, hint);
        // Held by value: the register is a temporary and is gone at the end of this line, along
        // with its features.
        const auto read = PelorRegister::fromJson(registerObject(feature)).features.at(0);
        QVERIFY(!read.when);
        QVERIFY(!read.tier);
        QVERIFY(read.hint);
        QVERIFY(!read.hint->action);
        // Reading leaves the placeholder as it is; no value is filled in at this stage.
        QCOMPARE(read.hint->text, u"Disk {percent}% full"_qs);
        QCOMPARE(read.location.params->value(u"list"_qs), u"mac"_qs);
    }

    // A location without params and one with an empty params object are two different values. The
    // difference survives decoding, counts in the comparison, and a missing params is not written
    // as an empty object.
    void emptyParamsDifferFromMissing()
    {
        const QJsonObject base{{u"route"_qs, u"main"_qs}, {u"path"_qs, u"Here"_qs}};
        const auto missing = PelorRegister::Location::fromJson(base);
        const auto empty = PelorRegister::Location::fromJson(with(base, u"params"_qs, QJsonObject{}));
        QVERIFY(!missing.params);
        QVERIFY(empty.params && empty.params->isEmpty());
        QVERIFY(!(missing == empty));
        QVERIFY(!missing.toJson().contains(u"params"_qs));
    }

    void encodingLeavesOutWhatIsAbsentAndReadsBack()
    {
        QJsonObject feature = featureObject();
        feature.remove(u"hint"_qs);
        const auto read = PelorRegister::fromJson(registerObject(feature));
        const QJsonObject written = read.features.at(0).toJson();
        QVERIFY(!written.contains(u"hint"_qs));
        QCOMPARE(written.value(u"when"_qs).toArray().size(), 1);
        // Going through JSON once more must give an equal register, so whatever encoding leaves
        // out has to read back as absent.
        QCOMPARE(PelorRegister::fromJson(read.toJson()), read);
        QVERIFY(read.toJson().contains(u"schema_version"_qs));
    }

    // Just the exact text "review" means unconfirmed. Any other status in the rows, even "Review"
    // or an empty one, counts as confirmed, so a new status word would too unless isConfirmed
    // changes.
    void confirmation_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("review") << u"review"_qs << false;
        QTest::newRow("Review") << u"Review"_qs << true;
        QTest::newRow("confirmed") << u"confirmed"_qs << true;
        QTest::newRow("empty") << QString() << true;
    }
    void confirmation()
    {
        QFETCH(QString, status);
        QFETCH(bool, confirmed);
        PelorRegister::Feature feature;
        feature.status = status;
        QCOMPARE(feature.isConfirmed(), confirmed);
    }

    void releaseReadability()
    {
        const QJsonObject log{
            {u"version"_qs, u"1.3.0"_qs}, {u"date"_qs, u"2026-10-30"_qs}, {u"entries"_qs, QJsonArray{}}};
        // An empty list of entries is valid; the member itself is there.
        QVERIFY(PelorRelease::fromJson(log).entries.empty());
        // The same log wrapped in an array fails, as the top level has to be an object.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, PelorRelease::fromJson(QJsonArray{log}));
        // The entry has a feature but neither kind nor text, and one bad entry makes the whole
        // release unreadable.
        QVERIFY_THROWS_EXCEPTION(
            json::DecodeError,
            PelorRelease::fromJson(with(log, u"entries"_qs, QJsonArray{QJsonObject{{u"feature"_qs, u"x"_qs}}})));
    }

    // Four lower-case kinds have a title. Anything else comes back unchanged, so "security" stays
    // in lower case and an empty kind stays empty.
    void kindTitles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("new") << u"new"_qs << u"New"_qs;
        QTest::newRow("improved") << u"improved"_qs << u"Improved"_qs;
        QTest::newRow("fixed") << u"fixed"_qs << u"Fixed"_qs;
        QTest::newRow("removed") << u"removed"_qs << u"Removed"_qs;
        QTest::newRow("capitalised kept") << u"Fixed"_qs << u"Fixed"_qs;
        QTest::newRow("other kept") << u"security"_qs << u"security"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void kindTitles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        // The extra parentheses keep the commas inside the braces from being taken as further
        // macro arguments.
        QCOMPARE((PelorRelease::Entry{u"f"_qs, kind, u"t"_qs}.kindTitle()), title);
    }

    // Versions are compared part by part as numbers, with missing parts counted as 0. The order
    // column holds just the sign.
    void versions_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("order");
        QTest::newRow("1.2 = 1.2.0") << u"1.2"_qs << u"1.2.0"_qs << 0;
        // As numbers 9 < 10; compared as text, "1.10" would come first.
        QTest::newRow("1.9 < 1.10") << u"1.9"_qs << u"1.10"_qs << -1;
        QTest::newRow("empty = 0.0") << QString() << u"0.0"_qs << 0;
        QTest::newRow("beta < 1") << u"beta"_qs << u"1"_qs << -1;
        // The part "1-beta" is not a number as a whole and counts 0, which makes this 1.3.0 and
        // puts a beta below its release.
        QTest::newRow("1.3.1-beta = 1.3.0") << u"1.3.1-beta"_qs << u"1.3.0"_qs << 0;
        QTest::newRow("1.3.1-beta < 1.3.1") << u"1.3.1-beta"_qs << u"1.3.1"_qs << -1;
        QTest::newRow("1..2 = 1.2") << u"1..2"_qs << u"1.2"_qs << 0;
        // Empty parts are dropped, not counted as 0: ".5" becomes the single part 5. Read as 0.5
        // it would be smaller than 5.
        QTest::newRow(".5 = 5") << u".5"_qs << u"5"_qs << 0;
        QTest::newRow("2.0.1 > 2.0") << u"2.0.1"_qs << u"2.0"_qs << 1;
        QTest::newRow("+3 = 3") << u"+3"_qs << u"3"_qs << 0;
        QTest::newRow("-1 < 0") << u"-1"_qs << u"0"_qs << -1;
        // A number too large for 64 bits counts 0 like any other unreadable part, so it sorts
        // lowest and not highest.
        QTest::newRow("out of range counts 0") << u"99999999999999999999"_qs << u"0"_qs << 0;
        // These two differ by 1 at the very top of the range; a detour through double would make
        // them equal.
        QTest::newRow("largest 64-bit") << u"9223372036854775807"_qs << u"9223372036854775806"_qs << 1;
    }
    void versions()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, order);
        const auto result = PelorVersion::compare(first, second);
        QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), order);
        // Swapping the arguments must turn the sign around, so each row checks both directions.
        const auto reverse = PelorVersion::compare(second, first);
        QCOMPARE(reverse < 0 ? -1 : (reverse > 0 ? 1 : 0), -order);
    }
};

TAVRIN_TEST(PelorRecordsTest)
#include "PelorRecordsTest.moc"
