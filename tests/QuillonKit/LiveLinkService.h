#pragma once

// The fake tester service handing out the live link peer's address, three times over.

#include "tests/QuillonKit/LiveLinkPeer.h"
#include "tests/QuillonKit/ServiceKit.h"

namespace tavrin::quillon::kittest {

inline const QByteArray liveAddressPath = "/v1/testers/me/live";

inline void servePeerAddress(ServiceKit& kit, const LiveLinkPeer& peer)
{
    const QByteArray answer = "{\"wsUrl\":\"" + peer.address().toString().toUtf8() + "\"}";
    kit.service.answer(liveAddressPath, {answered(answer), answered(answer), answered(answer)});
}

} // namespace tavrin::quillon::kittest
