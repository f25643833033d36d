#pragma once

// The analysis template every analysis starts from unless the user supplies one: five
// placeholders ({{project_path}}, {{is_repo}}, {{total_commits}}, {{stale_days}},
// {{last_commit_message}}) filled from the project's record.

#include <QString>

namespace tavrin {

QString defaultAnalysisTemplate();

} // namespace tavrin
