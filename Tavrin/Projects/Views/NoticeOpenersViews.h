#pragma once

namespace tavrin {

class MainRegistry;

// What answering a gem notice or a nudge opens: the project's page, the project table, the
// agent on the next step in a terminal, the editor or the folder.
void registerNoticeOpeners(MainRegistry& registry);

} // namespace tavrin
