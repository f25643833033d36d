#pragma once

// The application's registry over a store of its own, every feature registered as the program
// does it; a feature claiming what another claimed fails the test.

#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace tavrin::test {

struct AssembledFeatures {
    DecisionLedgerStore ledger{QDir::home().filePath(QStringLiteral("decisions.json"))};
    WibbeltStore store{ledger};
    QuillonKitService kit{Defaults(QStringLiteral("main-features-test"))};
    std::unique_ptr<MainRegistry> registry = [this] {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("registered twice")));
        auto assembled = std::make_unique<MainRegistry>(store);
        registerMainFeatures(*assembled, kit);
        return assembled;
    }();
};

} // namespace tavrin::test
