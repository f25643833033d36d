#pragma once

// What a spoken order asks for: steer a project (continue, park, stop), pause its sessions,
// stop its servers, or ask for the end of the day, the limit or what still runs.

#include "common/EnumText.h"

namespace tavrin {

enum class RemoteOrderVerb { weiter, park, stopp, pause, server, feierabend, limit, laeuft };

template <>
struct EnumText<RemoteOrderVerb> {
    static constexpr std::pair<RemoteOrderVerb, const char*> values[] = {
        {RemoteOrderVerb::weiter, "weiter"}, {RemoteOrderVerb::park, "park"},
        {RemoteOrderVerb::stopp, "stopp"},   {RemoteOrderVerb::pause, "pause"},
        {RemoteOrderVerb::server, "server"}, {RemoteOrderVerb::feierabend, "feierabend"},
        {RemoteOrderVerb::limit, "limit"},   {RemoteOrderVerb::laeuft, "laeuft"}};
};

} // namespace tavrin
