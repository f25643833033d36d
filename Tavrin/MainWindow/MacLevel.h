#pragma once

// How tight a resource of the machine is: storage of a volume, or memory pressure.

namespace tavrin {

enum class MacLevel { Ok = 0, Knapp = 1, Kritisch = 2 };

} // namespace tavrin
