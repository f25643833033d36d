#pragma once

// What a session peek reads of one transcript line, taken straight from the line's JSON without
// building the rest of it: tool results carry whole files, and a peek walks up to 4 MiB of them.
// The line must be valid JSON all the same; invalid UTF-8 inside strings reads as U+FFFD.

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct PeekRecord {
    struct Block {
        std::optional<QString> type;
        std::optional<QString> text;
        std::optional<QString> name;
        std::optional<QString> id;
        std::optional<QString> toolUseId;
        QJsonObject input; // its text members only: a label reads nothing else
    };
    enum class Content { Missing, Text, Blocks, Other };

    std::optional<QString> type;
    std::optional<QString> timestamp;
    bool sidechain = false; // "isSidechain" is the literal true
    bool message = false; // "message" is an object
    Content content = Content::Missing;
    QString text; // the content when it is a text
    std::vector<Block> blocks; // the content when it is an array of objects only

    // How much of a line is taken. A line is checked whole either way, so both accept the same.
    enum class Detail {
        full,
        // The record's type, side chain and content kind, and its blocks' type, id and
        // tool_use_id: what deciding which tool uses are answered needs.
        toolIds,
    };

    // Absent when the line is no JSON object.
    static std::optional<PeekRecord> read(QByteArrayView line, Detail detail = Detail::full);
};

} // namespace tavrin
