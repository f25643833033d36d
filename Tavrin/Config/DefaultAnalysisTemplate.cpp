/*
 * Supplies the built-in prompt for analysing a project, which asks for a single JSON object and
 * spells out its keys, value ranges and rules. The text is returned with its placeholders still in
 * place; nothing here fills them in. WibbeltConfig::defaultReentryPromptTemplate() passes it on
 * unchanged.
 */
#include "Tavrin/Config/DefaultAnalysisTemplate.h"

namespace tavrin {

// Double braces mark the placeholders, while single braces belong to the JSON sample, so the two
// must stay distinguishable. The text holds dashes, arrows and an ellipsis outside ASCII and
// therefore has to be read as UTF-8; as Latin-1 each would become several wrong characters.
// WibbeltConfig::save() writes the template out and decoding keeps a stored one that is not empty,
// so new wording here does not reach a configuration that already holds a copy.
QString defaultAnalysisTemplate()
{
    // No line feed after the last line.
    static const QString text = QString::fromUtf8(
        R"TEMPLATE(You are Wibbelt, a project re-entry assistant. Analyze this project and produce a complete re-entry report as JSON.

Project path: {{project_path}}
Git info: {{is_repo}}, {{total_commits}} commits, inactive for {{stale_days}} days, last commit: {{last_commit_message}}

Return ONLY this JSON object (no explanation, no Markdown):

{
  "overall_gem_score": <0-100>,
  "recency": <0-100>,
  "progress": <0-100>,
  "impact": <0-100>,
  "effort_to_complete": <0-100>,
  "ai_note": "<one motivating sentence in English>",
  "ai_suggestion": "<one concrete next action in English>",
  "resumption_ease": <0-100 how easy re-entry is>,
  "re_entry_action": "<the ONE concrete next action>",
  "re_entry_why": "<why exactly this action — one sentence>",
  "re_entry_effort": "<effort estimate, e.g. '~1 day'>",
  "vision": "<2-3 sentences: what does this project stand for?>",
  "accent": "<hex color, e.g. '#bf5af2'>",
  "score_breakdown": [
    {"k": "Activity", "v": <0-100>, "c": "<hex>"},
    {"k": "Quality", "v": <0-100>, "c": "<hex>"},
    {"k": "Maintenance", "v": <0-100>, "c": "<hex>"},
    {"k": "Docs", "v": <0-100>, "c": "<hex>"},
    {"k": "Clarity", "v": <0-100>, "c": "<hex>"}
  ],
  "last_state": [
    {"msg": "<commit message>", "meta": "<context>", "wip": <true|false>}
  ],
  "threads": [
    {"icon": "<emoji>", "c": "<hex>", "t": "<title>", "s": "<file/issue>"}
  ],
  "architecture": [
    {"lbl": "<layer>", "mods": ["<module>"]}
  ],
  "edges": [
    {"f": "<source layer>", "t": "<target layer>"}
  ],
  "stack": [
    {"n": "<language>", "p": "<percent%>"}
  ],
  "roadmap": [
    {"t": "<step>", "d": "<detail>", "tag": "NEXT", "next": true}
  ],
  "history": ["<1-2 sentences of project history>"],
  "dimensions": [
    {"k": "funktion", "l": "Function", "v": <0-100>, "g": "<biggest gap to the next level, 1 line in English>"},
    {"k": "code", "l": "Code & Structure", "v": <0-100>, "g": "<…>"},
    {"k": "tests", "l": "Tests & Stability", "v": <0-100>, "g": "<…>"},
    {"k": "doku", "l": "Documentation", "v": <0-100>, "g": "<…>"},
    {"k": "design", "l": "Usability & Design", "v": <0-100>, "g": "<…>"},
    {"k": "release", "l": "Release Readiness", "v": <0-100>, "g": "<…>"}
  ]
}

Rules:
- You change NO files in the project — only read the repo. In particular you must neither
  write nor overwrite an existing ".wibbelt" file.
- "resumption_ease": how easy re-entry is (code quality, docs).
- "re_entry_action": MUST address the dimension with the lowest "v" — the ONE
  concrete action that closes exactly this gap; "re_entry_why" explains why this
  loop gets closed now.
- Rate "dimensions" honestly from the real project data (no test suite →
  "tests" < 30, no release process → "release" < 20).
- "edges": the most important dependencies BETWEEN the architecture layers (max. 10),
  use only labels that also appear in "architecture" — a diagram is drawn from them.
- All texts in the fields in English.
- No Markdown, no ```json, only the plain JSON object.)TEMPLATE");
    // The static is built on the first call. Each caller gets a QString sharing that data, which
    // Qt copies only when a caller modifies its own.
    return text;
}

} // namespace tavrin
