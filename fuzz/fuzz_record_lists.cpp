// The program's own list files (the goals, the to-dos), which the user and other tools may edit,
// through the reader that keeps every entry it can read, also beside text that is not UTF-8:
// the repair of such text must give UTF-8 and leave valid bytes as they were, what the reader
// keeps must be saved and read back the same, with nothing left to report, and a reader of the
// bytes alone (the MCP server's of the goals) keeps the same entries.

#include "common/RecordFile.h"
#include "common/Utf8.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

struct Entry {
    QString text;

    static Entry fromJson(const QJsonValue& value)
    {
        const QJsonValue text = value.toObject().value(QStringLiteral("text"));
        if (!text.isString())
            throw json::DecodeError(QStringLiteral("text: expected a string"));
        return {text.toString()};
    }
    QJsonObject toJson() const { return {{QStringLiteral("text"), text}}; }
    static QByteArray fileBytes(const QJsonArray& array) { return json::compact(array); }
    bool operator==(const Entry&) const = default;
};

void checkRepair(const QByteArray& bytes)
{
    const QByteArray repaired = utf8::replacingInvalid(bytes, "\xEE\x80\x80");
    if (!utf8::decode(repaired))
        std::abort(); // the repair left bytes that are not UTF-8
    if (utf8::decode(bytes) && repaired != bytes)
        std::abort(); // valid text was changed
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRepair(bytes);
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    RecordFile list(path);
    RecordFile::Report report;
    const std::vector<Entry> entries = list.load<Entry>(report);
    // A reader of the bytes alone (another program's) finds the same entries as the file's.
    RecordFile::Report alone;
    std::vector<Entry> read;
    for (const auto& [number, element] : RecordFile::entries(bytes, alone)) {
        try {
            read.push_back(Entry::fromJson(element));
        } catch (const json::DecodeError&) {
        }
    }
    if (!bytes.trimmed().isEmpty() && read != entries)
        std::abort();
    if (!list.save(entries))
        std::abort();
    RecordFile::Report again;
    if (RecordFile(path).load<Entry>(again) != entries || !again.clean())
        std::abort(); // a save that does not read back as it was
    // The copies aside of this round go, so that the next one starts from an empty folder.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
    return 0;
}
