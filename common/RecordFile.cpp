#include "common/RecordFile.h"

#include "common/CommonLog.h"
#include "common/GuardedWriteError.h"
#include "common/Utf8.h"

#include <QFileInfo>
#include <QJsonObject>

namespace tavrin {

QString RecordFile::Report::summary() const
{
    if (clean())
        return {};
    QString text = unreadable ? QStringLiteral("file unreadable")
                              : (skipped == 1 ? QStringLiteral("1 unreadable entry skipped")
                                              : QStringLiteral("%1 unreadable entries skipped").arg(skipped));
    if (!keptAs.isEmpty())
        text += QStringLiteral(", kept as ") + QFileInfo(keptAs).fileName();
    else
        text += QStringLiteral(", no copy kept, so it is not overwritten (") + copyError + QLatin1Char(')');
    return text;
}

RecordFile::RecordFile(QString path, files::AsideStamp stamp, std::function<QDateTime()> clock, files::Links links,
                       files::RecordKind kind)
    : m_path(std::move(path)), m_stamp(stamp), m_clock(std::move(clock)), m_links(links), m_kind(std::move(kind))
{
}

files::RecordKind RecordFile::recordOf(QString noun, std::function<bool(const QString& member)> owns,
                                       std::function<void(const QJsonValue&)> decode)
{
    return {std::move(noun), [owns = std::move(owns), decode = std::move(decode)](const QByteArray& bytes) {
                try {
                    const QJsonValue document = json::parseValue(bytes);
                    if (!document.isObject())
                        return false;
                    const QStringList members = document.toObject().keys();
                    if (!std::all_of(members.begin(), members.end(), owns))
                        return false;
                    decode(document);
                    return true;
                } catch (const json::DecodeError&) {
                    return false;
                }
            }};
}

QDateTime RecordFile::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

namespace {

// The document read with each sequence that is not UTF-8 replaced by a marker: a character of
// the private use area that the file does not hold, so that only the bad text carries it.
struct Marked {
    QJsonValue document;
    QChar marker;
};

// How often `marker` stands in the texts and member names of `value`.
qsizetype markersIn(const QJsonValue& value, QChar marker)
{
    if (value.isString())
        return value.toString().count(marker);
    qsizetype found = 0;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            found += markersIn(element, marker);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            found += member.key().count(marker) + markersIn(member.value(), marker);
    }
    return found;
}

std::optional<Marked> parsedWithMarkers(const QByteArray& bytes)
{
    const QByteArray lower = bytes.toLower();
    for (char16_t code = 0xE000; code < 0xE100; ++code) {
        const QChar marker(code);
        const QByteArray raw = QString(marker).toUtf8();
        if (bytes.contains(raw) || lower.contains(QByteArray(QByteArray("\\u") + QByteArray::number(code, 16))))
            continue;
        const QByteArray repaired = utf8::replacingInvalid(bytes, raw);
        try {
            Marked marked{json::parseValue(repaired), marker};
            // Every marker must stand in a text: one that an escape or the parser took is a byte
            // outside the texts, and the file is not JSON.
            if (markersIn(marked.document, marker) != repaired.count(raw))
                return std::nullopt;
            return marked;
        } catch (const json::DecodeError&) {
            return std::nullopt; // more is wrong with it than its text
        }
    }
    return std::nullopt;
}

// The document of `bytes`; with `marker`, one whose only fault is text that is not UTF-8 is read
// with that text replaced by the marker it names. Absent, and unreadable in the report, when
// it is not JSON.
std::optional<QJsonValue> parsedDocument(const QByteArray& bytes, RecordFile::Report& report,
                                         std::optional<QChar>* marker)
{
    try {
        return json::parseValue(bytes);
    } catch (const json::DecodeError& error) {
        if (marker && !utf8::decode(bytes)) {
            if (std::optional<Marked> marked = parsedWithMarkers(bytes)) {
                *marker = marked->marker;
                return std::move(marked->document);
            }
        }
        report.unreadable = true;
        report.problems << QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

} // namespace

bool RecordFile::changedSince() const
{
    // A file gone is no change to take over: the list in memory writes it again.
    if (!files::standsThere(m_path))
        return false;
    return files::readBounded(m_path, files::cap::record, m_links).bytes != m_known;
}

std::optional<QJsonValue> RecordFile::readDocument(Report& report, std::optional<QChar>* marker)
{
    m_guarded = false;
    m_known.reset();
    // A store file is read through no link but one its policy follows; one that the reader
    // refuses (a link, a FIFO, a file past the cap) is unreadable like one that does not parse.
    files::BoundedRead read = files::readBounded(m_path, files::cap::record, m_links);
    if (read.missing())
        return std::nullopt;
    const std::optional<QByteArray>& bytes = m_known = std::move(read.bytes);
    if (!bytes) {
        qCWarning(lcCommon).noquote() << read.refusal;
        report.unreadable = true;
        report.problems << read.refusal;
        return std::nullopt;
    }
    if (bytes->trimmed().isEmpty())
        return std::nullopt;
    return parsedDocument(*bytes, report, marker);
}

std::vector<std::pair<qsizetype, QJsonValue>> RecordFile::readEntries(Report& report)
{
    std::optional<QChar> marker;
    const std::optional<QJsonValue> document = readDocument(report, &marker);
    if (!document)
        return {};
    return listEntries(*document, marker, report);
}

std::vector<std::pair<qsizetype, QJsonValue>> RecordFile::entries(const QByteArray& bytes, Report& report)
{
    std::optional<QChar> marker;
    const std::optional<QJsonValue> document = parsedDocument(bytes, report, &marker);
    if (!document)
        return {};
    return listEntries(*document, marker, report);
}

std::vector<std::pair<qsizetype, QJsonValue>> RecordFile::listEntries(const QJsonValue& document,
                                                                      std::optional<QChar> marker, Report& report)
{
    std::vector<std::pair<qsizetype, QJsonValue>> entries;
    if (!document.isArray()) {
        report.unreadable = true;
        report.problems << QStringLiteral("not a list");
        return entries;
    }
    const QJsonArray array = document.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (marker && markersIn(array.at(i), *marker) > 0)
            report.skip(QStringLiteral("entry %1: text that is not UTF-8").arg(i + 1));
        else
            entries.emplace_back(i + 1, array.at(i));
    }
    return entries;
}

void RecordFile::keepAsideIfNeeded(Report& report)
{
    if (report.clean())
        return;
    // A link of the user's to a file that holds no such record is never written through: nothing
    // of that file (a key, a shell's start file) is copied into the data folder either.
    if (const QString other = m_links == files::Links::toOwnFile ? files::notOfKindBehindLink(m_path, m_kind)
                                                                 : QString();
        !other.isEmpty()) {
        report.copyError = other;
        m_guarded = true;
        return;
    }
    if (m_asideBeforeWriting) {
        m_guarded = true; // the write keeps the copy (files::replaceUnreadable)
        return;
    }
    const auto copy = files::copyAsideOnce(m_path, m_stamp, now(), files::Uncopyable::renameAside, m_links, m_kind);
    if (copy) {
        report.keptAs = *copy;
        return;
    }
    report.copyError = copy.error();
    m_guarded = true;
}

Result<void> RecordFile::write(const QByteArray& data)
{
    if (m_guarded && !files::standsThere(m_path))
        m_guarded = false; // nothing left to protect
    if (!m_guarded) {
        const Result<void> written = files::writeAtomically(m_path, data, std::nullopt, m_links, m_kind);
        if (written)
            m_known = data;
        return written;
    }
    try {
        const auto replaced = files::replaceUnreadable(m_path, data, std::nullopt, m_stamp, now(), m_links, m_kind);
        if (!replaced)
            return Result<void>::failure(replaced.error());
    } catch (const GuardedWriteError& error) {
        return Result<void>::failure(QString::fromUtf8(error.what()));
    }
    m_guarded = false;
    m_known = data;
    return Result<void>::success();
}

} // namespace tavrin
