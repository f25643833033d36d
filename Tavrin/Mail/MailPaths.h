#pragma once

// Where mail in the application keeps its files, by the support folder's bundle rule: the
// sort log, the done and trash log and the dismissed proposals beside it, and the folder of the
// header cache that the MCP server reads.

#include <QString>

namespace tavrin::MailPaths {

// "mail-sorted.jsonl" in the support folder ("mail-sorted-<bundle>.jsonl" for another bundle).
QString defaultLogPath();
// The file beside `logPath` whose name has its last extension replaced by `extension`
// ("actions.jsonl", "not-todo.json").
QString besideLog(const QString& logPath, const QString& extension);
// "mail-headers" in the support folder ("mail-headers-<bundle>" for another bundle).
QString headerCacheDir();

} // namespace tavrin::MailPaths
