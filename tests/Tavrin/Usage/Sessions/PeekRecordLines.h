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

} // namespace tavrin::test::peek
