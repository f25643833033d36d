#pragma once

// The callouts' slice as the application has it, attached once: the phone's project facts, the
// PARA projects list and the vault's status blocks name each project's open goal, which the goals
// keep, and a decision written brings the vault in step a little later.

namespace tavrin {

class CalloutStore;
class MainRegistry;

CalloutStore& attachCallouts(MainRegistry& registry);

} // namespace tavrin
