#pragma once

// What the tests of the mail slice's parts share: the state, settings and accounts a part is
// handed, filled with the demo mail of two accounts and no slice around them.

#include "Tavrin/Mail/MailAccountCalls.h"
#include "Tavrin/Mail/MailDemo.h"
#include "Tavrin/Mail/MailState.h"
#include "tests/Tavrin/Mail/MailTestData.h"
#include "tests/support/store/StoreFixture.h"

#include <stop_token>

namespace tavrin::test::mailtest {

struct MailPartFixture {
    StoreFixture store;
    MailStoreSetup setup;
    MailSettings settings;
    MailState state;
    std::stop_source stop;
    MailAccountCalls calls{setup, [this]() -> const MailSettings& { return settings; },
                           [this] { return store.store().now(); }, stop.get_token()};

    // Mail on with both accounts; the demo headers and plan shown, offline as a test instance is.
    MailPartFixture()
    {
        setup.networkAllowed = false;
        settings.enabled = true;
        settings.accounts = {accountOf(first), accountOf(second)};
        state.seeded = true;
        state.koepfe = MailDemo::koepfe(first, second, QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC));
        state.plan = MailDemo::plan(state.koepfe);
    }
};

} // namespace tavrin::test::mailtest
