/*
 * Gathers facts about the machine and shapes them into the string map a report carries. The
 * readers take simulator variables first and firmware values or the name table after them, and
 * answer with an empty optional when nothing usable is found. reportDevice() reads nothing itself:
 * its caller passes the facts in, and it drops the blank optional ones. No state is shared apart
 * from the constant name table.
 */
#include "QuillonKit/QVNDeviceModel.h"

#include "common/BoundedRead.h"

#include <QHash>
#include <QSysInfo>

namespace tavrin::quillon {

namespace {

// A DMI value is a short line; anything longer is not one.
constexpr qint64 dmiCap = 4096;

// Folds absent, empty and blank text into one case, so callers need a single test before using a
// value.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A variable that is set but empty counts as unset, which lets the callers go on to their next
// source.
std::optional<QString> environmentValue(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

const QHash<QString, QString>& names()
{
    // Built once on the first call and only read afterwards, so concurrent lookups are fine. The
    // numbers in an identifier don't follow the marketing name ("iPhone14,5" is an iPhone 13,
    // "iPhone14,7" an iPhone 14), so each name has to be listed rather than computed.
    static const QHash<QString, QString> table{
        {u"iPhone12,1"_qs, u"iPhone 11"_qs},
        {u"iPhone12,3"_qs, u"iPhone 11 Pro"_qs},
        {u"iPhone12,5"_qs, u"iPhone 11 Pro Max"_qs},
        {u"iPhone12,8"_qs, u"iPhone SE (2nd generation)"_qs},
        {u"iPhone13,1"_qs, u"iPhone 12 mini"_qs},
        {u"iPhone13,2"_qs, u"iPhone 12"_qs},
        {u"iPhone13,3"_qs, u"iPhone 12 Pro"_qs},
        {u"iPhone13,4"_qs, u"iPhone 12 Pro Max"_qs},
        {u"iPhone14,4"_qs, u"iPhone 13 mini"_qs},
        {u"iPhone14,5"_qs, u"iPhone 13"_qs},
        {u"iPhone14,2"_qs, u"iPhone 13 Pro"_qs},
        {u"iPhone14,3"_qs, u"iPhone 13 Pro Max"_qs},
        {u"iPhone14,6"_qs, u"iPhone SE (3rd generation)"_qs},
        {u"iPhone14,7"_qs, u"iPhone 14"_qs},
        {u"iPhone14,8"_qs, u"iPhone 14 Plus"_qs},
        {u"iPhone15,2"_qs, u"iPhone 14 Pro"_qs},
        {u"iPhone15,3"_qs, u"iPhone 14 Pro Max"_qs},
        {u"iPhone15,4"_qs, u"iPhone 15"_qs},
        {u"iPhone15,5"_qs, u"iPhone 15 Plus"_qs},
        {u"iPhone16,1"_qs, u"iPhone 15 Pro"_qs},
        {u"iPhone16,2"_qs, u"iPhone 15 Pro Max"_qs},
        {u"iPhone17,1"_qs, u"iPhone 16 Pro"_qs},
        {u"iPhone17,2"_qs, u"iPhone 16 Pro Max"_qs},
        {u"iPhone17,3"_qs, u"iPhone 16"_qs},
        {u"iPhone17,4"_qs, u"iPhone 16 Plus"_qs},
        {u"iPhone17,5"_qs, u"iPhone 16e"_qs},
        {u"iPhone18,1"_qs, u"iPhone 17 Pro"_qs},
        {u"iPhone18,2"_qs, u"iPhone 17 Pro Max"_qs},
        {u"iPhone18,3"_qs, u"iPhone 17"_qs},
        {u"iPhone18,4"_qs, u"iPhone Air"_qs},
    };
    return table;
}

} // namespace

QMap<QString, QString> QVNDeviceModel::reportDevice(const QString& platform, const QString& os,
                                                    const std::optional<QString>& osVersion,
                                                    const std::optional<QString>& model,
                                                    const std::optional<QString>& modelId,
                                                    const std::optional<QString>& locale, const QString& manufacturer,
                                                    const QDateTime& capturedAt)
{
    QMap<QString, QString> device;
    device.insert(QStringLiteral("platform"), platform);
    device.insert(QStringLiteral("os"), os);
    device.insert(QStringLiteral("manufacturer"), manufacturer);
    // Converted to UTC first, so the text does not depend on the machine's time zone.
    device.insert(QStringLiteral("capturedAt"), capturedAt.toUTC().toString(Qt::ISODateWithMs));
    const std::optional<QString> identifier = trimmedOrNone(modelId);
    // A blank model counts as missing here. With model " " and modelId "iPhone15,4", the name
    // becomes "iPhone15,4".
    const std::optional<QString> name = trimmedOrNone(model) ? trimmedOrNone(model) : identifier;
    if (const std::optional<QString> version = trimmedOrNone(osVersion))
        device.insert(QStringLiteral("osVersion"), *version);
    if (name)
        device.insert(QStringLiteral("model"), *name);
    // Both are trimmed before they are compared. "iPhone 15" with "iPhone15,4" yields both keys; a
    // name equal to the identifier, by fallback or as passed in, yields "model" alone.
    if (identifier && identifier != name)
        device.insert(QStringLiteral("modelId"), *identifier);
    if (const std::optional<QString> language = trimmedOrNone(locale))
        device.insert(QStringLiteral("locale"), *language);
    return device;
}

std::optional<QString> QVNDeviceModel::marketingName(const QString& identifier)
{
    // The match is case-sensitive and takes no account of surrounding white space, so an
    // identifier must arrive exactly as the table spells it.
    const auto found = names().constFind(identifier);
    return found == names().cend() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> QVNDeviceModel::hardwareId()
{
    if (std::optional<QString> simulated = environmentValue("SIMULATOR_MODEL_IDENTIFIER"))
        return simulated;
    return readDmi(QStringLiteral("product_name"));
}

std::optional<QString> QVNDeviceModel::modelName(const std::optional<QString>& identifier)
{
    if (std::optional<QString> simulated = environmentValue("SIMULATOR_DEVICE_NAME"))
        return simulated;
    // An identifier the table does not list gives no name; reportDevice() then shows the
    // identifier itself when it is handed both results.
    return identifier ? marketingName(*identifier) : std::nullopt;
}

QString QVNDeviceModel::manufacturer()
{
    return readDmi(QStringLiteral("sys_vendor")).value_or(QStringLiteral("unknown"));
}

QString QVNDeviceModel::osVersion(const QVersionNumber& version)
{
    // Parts the version lacks count as 0: "12" gives "12.0", "17.4.0" gives "17.4" and "17.4.1"
    // stays whole.
    QString text = QStringLiteral("%1.%2").arg(version.majorVersion()).arg(version.minorVersion());
    if (version.microVersion() >= 1)
        text += u'.' + QString::number(version.microVersion());
    return text;
}

QString QVNDeviceModel::osVersion()
{
    return osVersion(QVersionNumber::fromString(QSysInfo::productVersion()));
}

std::optional<QString> QVNDeviceModel::dmiValue(const QByteArray& bytes)
{
    // Cutting the bytes before decoding is sound, as a newline byte never occurs inside a
    // multi-byte UTF-8 character. Without a newline the whole input is the value; a blank first
    // line gives none, even if text follows it.
    const qsizetype end = bytes.indexOf('\n');
    return trimmedOrNone(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
}

std::optional<QString> QVNDeviceModel::readDmi(const QString& name, const QString& folder)
{
    const files::BoundedRead read = files::readBounded(folder + u'/' + name, dmiCap);
    // A read that brings no bytes and a value that is blank look the same to callers, which is why
    // manufacturer() needs only one fallback.
    return read.bytes ? dmiValue(*read.bytes) : std::nullopt;
}

} // namespace tavrin::quillon
