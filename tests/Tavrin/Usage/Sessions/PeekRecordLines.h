#pragma once

#include <QByteArray>

namespace tavrin::test::peek {

// Transcript lines for the line reader's tests, kept out of the test's source: moc trips over
// raw strings with escaped quotes.
inline QByteArray everyKindOfValue()
{
    return R"({"n":-1.5e+3,"a":[true,false,null,{"x":[]}],"s":"q\"\\\/\b\f\n\r\t\u00e9"})";
}

inline QByteArray assistantWithBlocks()
{
    return R"({"type":"assistant","isSidechain":true,"timestamp":"2026-03-02T10:00:00Z",)"
           R"("message":{"role":"assistant","content":[{"type":"text","text":"caf\u00e9 \ud83d\ude00\n"},)"
           R"({"type":"tool_use","id":"t1","name":"Bash","input":{"command":"ls","timeout":5}},)"
           R"({"type":"tool_result","tool_use_id":7}]}})";
}

// A record line of `type` whose content is the given blocks, written out as they stand.
inline QByteArray blocksRecord(const char* type, const QByteArray& blocks)
{
    return QByteArray(R"({"type":")") + type + R"(","message":{"content":[)" + blocks + "]}}";
}

// Result blocks that take some spelling to read right: escapes that decode to the plain words,
// an escape JSON does not have, and ids that carry bytes which are no UTF-8 (`id` as it stands).
inline QByteArray resultWithEscapedType(const char* id)
{
    return blocksRecord("user", QByteArray(R"({"type":"tool\u005fresult","tool_use_id":")") + id + "\"}");
}

inline QByteArray resultWithEscapedKey(const char* id)
{
    return blocksRecord("user", QByteArray(R"({"type":"tool_result","tool\u005fuse_id":")") + id + "\"}");
}

inline QByteArray resultWithBadEscape(const char* id)
{
    return blocksRecord("user",
                        QByteArray(R"({"type":"tool_result","tool_use_id":")") + id + R"(","content":"C:\windows"})");
}

inline QByteArray resultWithRawId(const char* id)
{
    return blocksRecord("user", QByteArray(R"({"type":"tool_result","tool_use_id":")") + id + "\"}");
}

inline QByteArray useWithRawId(const char* id)
{
    return blocksRecord("assistant",
                        QByteArray(R"({"type":"tool_use","id":")") + id
                            + R"(","name":"Bash","input":{"command":"make test"}})");
}

} // namespace tavrin::test::peek
