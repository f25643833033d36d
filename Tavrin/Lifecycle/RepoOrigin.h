#pragma once

// Who owns a project's GitHub repository, as seen from the user's login and organisations.

#include "common/EnumText.h"

namespace tavrin {

enum class RepoOrigin {
    ownPersonal, // the user's own account
    ownOrg, // one of the user's organisations
    foreign, // someone else
    local, // no GitHub owner known
};

template <>
struct EnumText<RepoOrigin> {
    static constexpr std::pair<RepoOrigin, const char*> values[] = {
        {RepoOrigin::ownPersonal, "ownPersonal"},
        {RepoOrigin::ownOrg, "ownOrg"},
        {RepoOrigin::foreign, "foreign"},
        {RepoOrigin::local, "local"},
    };
};

} // namespace tavrin
