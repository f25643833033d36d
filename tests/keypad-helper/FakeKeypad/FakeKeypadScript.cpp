/*
 * Turns a keypad script into line-based text and back, so that a test can hand it to another
 * process. Parsing is lenient: a line with an unknown first word, or with too few words, is
 * skipped without an error. Messages are rebuilt from words, so runs of white space inside them
 * come back as one space.
 */
#include "tests/keypad-helper/FakeKeypad/FakeKeypadScript.h"

#include "keypad-helper/Tastrel/KeypadMatch.h"

#include <QList>

namespace tavrin::test {

namespace {

quint16 hex16(const QByteArray& word)
{
    // A word that is not hexadecimal gives 0, and a larger value keeps its low 16 bits: "1a2b"
    // gives 6699, "12345" gives 0x2345.
    return quint16(word.toUInt(nullptr, 16));
}

QString rest(const QList<QByteArray>& words, qsizetype from)
{
    return QString::fromUtf8(words.mid(from).join(' '));
}

} // namespace

FakeKeypadScript FakeKeypadScript::parse(const QByteArray& text)
{
    FakeKeypadScript script;
    // Drops the default report, so a text without a feature line means an empty report. text()
    // relies on this, as an empty report is written as a bare "feature" that the parser skips.
    script.featureReport.clear();
    for (const QByteArray& line : text.split('\n')) {
        // Splitting always yields at least one word, even for a blank line, so first() below is
        // valid.
        const QList<QByteArray> words = line.simplified().split(' ');
        const QByteArray& what = words.first();
        if ((what == "device" || what == "relisted") && words.size() >= 6) {
            keypad::HidDeviceInfo device{words[1],        hex16(words[2]), hex16(words[3]),
                                         hex16(words[4]), hex16(words[5]), {}};
            // Without a seventh word the serial stays unset, which differs from an empty one.
            if (words.size() > 6)
                device.serialNumber = QString::fromUtf8(words[6]);
            if (what == "device")
                script.devices.push_back(device);
            else
                script.relisted.emplace().push_back(device);
        } else if (what == "feature" && words.size() > 1) {
            script.featureReport = QByteArray::fromHex(words[1]);
        } else if (what == "input" && words.size() > 1) {
            script.inputReports.push_back(QByteArray::fromHex(words[1]));
        } else if (what == "read-fails") {
            script.readFailure = rest(words, 1);
        } else if (what == "open-fails" && words.size() > 1) {
            script.openFailures.insert(words[1], rest(words, 2));
        } else if (what == "write-fails" && words.size() > 1) {
            // Decimal, unlike the device numbers; a word that is no number gives 0, which fails no
            // write.
            script.failingWrite = words[1].toInt();
            script.writeFailure = rest(words, 2);
        } else if (what == "pace" && words.size() > 1) {
            script.paceMs = words[1].toInt();
        }
    }
    return script;
}

QByteArray FakeKeypadScript::text() const
{
    QByteArray text;
    QList<std::pair<QByteArray, keypad::HidDeviceInfo>> listed;
    for (const keypad::HidDeviceInfo& device : devices)
        listed.append({"device ", device});
    for (const keypad::HidDeviceInfo& device : relisted.value_or(std::vector<keypad::HidDeviceInfo>{}))
        listed.append({"relisted ", device});
    // One loop writes both kinds of device line, with numbers in base 16 as hex16 reads them.
    for (const auto& [what, device] : listed) {
        text += what + device.path + ' ' + QByteArray::number(device.vendorId, 16) + ' '
            + QByteArray::number(device.productId, 16) + ' ' + QByteArray::number(device.usagePage, 16) + ' '
            + QByteArray::number(device.usage, 16);
        if (device.serialNumber)
            text += ' ' + device.serialNumber->toUtf8();
        text += '\n';
    }
    text += "feature " + featureReport.toHex() + '\n';
    // Written front to back, because the parser appends and the reports must play in the same
    // order.
    for (const QByteArray& report : inputReports)
        text += "input " + report.toHex() + '\n';
    if (readFailure)
        text += "read-fails " + readFailure->toUtf8() + '\n';
    for (auto open = openFailures.cbegin(); open != openFailures.cend(); ++open)
        text += "open-fails " + open.key() + ' ' + open.value().toUtf8() + '\n';
    // 0 stands for no failing write, so it gets no line and the parsed script keeps its default.
    if (failingWrite > 0)
        text += "write-fails " + QByteArray::number(failingWrite) + ' ' + writeFailure.toUtf8() + '\n';
    if (paceMs > 0)
        text += "pace " + QByteArray::number(paceMs) + '\n';
    return text;
}

keypad::HidDeviceInfo FakeKeypadScript::n3(const QByteArray& path, std::optional<QString> serial)
{
    // The identifiers come from n3Match, not from literals, so the fake device follows that
    // constant when it changes.
    const keypad::KeypadMatch& m = keypad::n3Match;
    return {path, m.vendorId, m.productId, m.usagePage, m.usage, std::move(serial)};
}

} // namespace tavrin::test
