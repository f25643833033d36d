#pragma once

// What kind of page a selection route of the main window opens. Each kind is one page (or one
// family of pages told apart by the route's parameter); the page registry builds it.

namespace tavrin {

enum class RouteKind {
    None, // no page: the detail column shows its empty state
    // Full-width pages in place of the list and detail columns.
    Table,
    Calendar,
    Tool, // parameter: the tool's raw text, known or not
    // A project's detail page; parameter: the project's id as text.
    Project,
    // Pages of the detail column; the parameter is named where there is one.
    Simulator, // the simulator's udid
    Mac, // "memory" or "cpu"
    ClaudeLimits,
    ClaudeTokens,
    CodexLimits,
    Volume, // the volume's name
    LeftoversAll,
    Leftover, // the deleted project's path
    Tier, // "kannWeg" or "wahrscheinlich"
    FreeQueue,
    Advice,
    Freigaben,
    AgentRights,
    Autostart,
    Orchestrator,
    Session, // the session's id
    FleetMachine, // the machine's name
    DiskArea, // the area's raw text
    DevSpace, // the kind's raw text
    Cleanup, // the clean-up entry's path
    OhneGit, // the folder's path
    Callout, // the callout's id
    Goal, // the goal's id
    Todo, // the to-do's id
    Vocabulary,
    Area, // the area's id
    GitHubActivity, // the whole route, "gh-" included
    Prompt, // the prompt's name ("+" for a new one)
    Command, // the command's name
    Bericht, // the report's kind
    Mail, // the whole route; the mail pages parse it and refuse what they don't know
    CloudflareAbout,
    CloudflareAdviceGroup, // the group's key
    CloudflareZone, // the zone's id
    CloudflareWorker, // the Worker's name
    Settings, // the section's raw text
};

} // namespace tavrin
