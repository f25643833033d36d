#pragma once

// One stand-in for all five debug providers: it answers with what the test set and notes every
// call. The action "wait" answers only after `waitMs`, so that a test can see a slow request
// overtaken by a quick one.

#include "HarniskRunApp/Bridge/DebugProviders.h"

#include <QCoro/QCoroTimer>
#include <QStringList>

#include <chrono>
#include <memory>

namespace tavrin::test {

class FakeProviders final : public AppStateProvider,
                            public ScreenshotProvider,
                            public NavigationProvider,
                            public TopologyProvider,
                            public ActionProvider {
public:
    QMap<QString, QString> state;
    std::optional<QByteArray> picture;
    std::optional<UITopologySnapshot> topology;
    std::optional<UITopologyExploreStepResult> step;
    int waitMs = 300;
    mutable QStringList calls;

    static DebugProviders all(const std::shared_ptr<FakeProviders>& fake) { return {fake, fake, fake, fake, fake}; }

    QCoro::Task<QMap<QString, QString>> captureState() override
    {
        calls << QStringLiteral("captureState");
        co_return state;
    }
    QCoro::Task<std::optional<QByteArray>> captureScreenshot() override
    {
        calls << QStringLiteral("captureScreenshot");
        co_return picture;
    }
    QCoro::Task<NavigationResult> navigate(QString route, QMap<QString, QString> parameters) override
    {
        calls << QStringLiteral("navigate ") + route;
        if (route != QStringLiteral("home"))
            co_return NavigationResult{false, QStringLiteral("unknown route: ") + route};
        co_return NavigationResult{true, QStringLiteral("home with ") + parameters.keys().join(u',')};
    }
    QStringList availableRoutes() const override
    {
        calls << QStringLiteral("availableRoutes");
        return {QStringLiteral("home")};
    }
    QCoro::Task<std::optional<UITopologySnapshot>> snapshot() override
    {
        calls << QStringLiteral("snapshot");
        co_return topology;
    }
    QCoro::Task<std::optional<UITopologyExploreStepResult>> exploreStep(UITopologyExploreRequest request) override
    {
        const auto list = [](const std::vector<QString>& names) {
            return QStringList(names.begin(), names.end()).join(u',');
        };
        calls << QStringLiteral("exploreStep max=%1 allow=%2 deny=%3 target=%4")
                     .arg(request.maxActions ? QString::number(*request.maxActions) : QStringLiteral("-"),
                          list(request.allowActions), list(request.denyActions), list(request.targetRoutes));
        co_return step;
    }
    QCoro::Task<ActionResult> execute(QString action, QMap<QString, QString> parameters) override
    {
        calls << QStringLiteral("execute ") + action;
        if (action == QStringLiteral("wait")) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(waitMs));
            calls << QStringLiteral("answer wait");
        }
        co_return ActionResult::ok(action, parameters);
    }
    QStringList availableActions() const override
    {
        calls << QStringLiteral("availableActions");
        return {QStringLiteral("wait"), QStringLiteral("echo")};
    }
};

} // namespace tavrin::test
