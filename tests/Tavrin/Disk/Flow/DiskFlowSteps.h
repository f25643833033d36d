#pragma once

// Steps several disk flows take on the real program: the pictures of a page at the usual window
// size and at the smallest, then the usual size again, where the buttons a flow goes on to click
// are in sight; and Measure Again on a volume with room enough.

#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/screen/XScreen.h"

#include <QSize>
#include <QString>

namespace tavrin::test {

// Empty when both pictures were saved and the window is back at its usual size, else what went wrong.
inline QString picturedAtBothSizes(BridgeFlowFixture& flow, const QString& name)
{
    if (const QString failed = flow.picturesAtBothSizes(name); !failed.isEmpty())
        return failed;
    return flow.resizeMainWindow(QSize(1440, 900));
}

// Stands a roomy volume "Data" in for the disk watch, opens its page and clicks Measure Again;
// empty, else what went wrong.
inline QString measureAgainOnARoomyVolume(RunningApp& app)
{
    const ActionResult volume = app.action(QStringLiteral("diskVolumeFixture"),
                                           {{QStringLiteral("name"), QStringLiteral("Data")},
                                            {QStringLiteral("free"), QStringLiteral("500000000000")},
                                            {QStringLiteral("total"), QStringLiteral("1000000000000")}});
    if (!volume.success)
        return QStringLiteral("no volume fixture: ") + volume.message;
    if (!app.navigate(QStringLiteral("main"),
                      {{QStringLiteral("list"), QStringLiteral("mac")},
                       {QStringLiteral("select"), QStringLiteral("vol:Data")}})
             .success)
        return QStringLiteral("the volume page does not open");
    const auto measure = app.waitForNode(labelled(QStringLiteral("button"), QStringLiteral("Measure Again")));
    if (!measure || !app.click(*measure))
        return QStringLiteral("Measure Again could not be clicked");
    return {};
}

} // namespace tavrin::test
