/*
 * Pins what AIProvider::completeIn does for a back end that does not override it: it throws an
 * AIProviderError with a fixed domain, code and text. A minimal provider supplies the other
 * methods and counts its requests, which shows that the default does not fall back to a plain
 * completion.
 */
#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A back end that answers from memory and keeps the interface's default for working in a folder.
class MemoryProvider : public AIProvider {
public:
    // Raised by analyze and complete, and by research through complete; the remaining overrides
    // leave it alone.
    int calls = 0;
    ReEntryReport analyze(const AnalysisInput&, const QString&, bool, std::stop_token) override
    {
        ++calls;
        return {};
    }
    QString complete(const QString& prompt, const QString&, std::stop_token) override
    {
        ++calls;
        return prompt;
    }
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override
    {
        // Delegates, so one research request counts once.
        return complete(prompt, model, stop);
    }
    bool searchesWeb() const override { return false; }
    std::vector<Capability> capabilities(const QString&, const QString&, std::stop_token) override { return {}; }
    std::optional<DemandVerdict> demandVerdict(const QString&, const std::optional<QString>&, const QString&,
                                               std::stop_token) override
    {
        return std::nullopt;
    }
    std::optional<ImplementationAudit> implementationAudit(const QString&, const QString&, std::stop_token) override
    {
        return std::nullopt;
    }
};

} // namespace

class AIProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeInFailsByDefault()
    {
        MemoryProvider provider;
        try {
            // If this returns normally, QFAIL records the failure and leaves the test; another
            // type of exception is not caught here either.
            provider.completeIn("/tmp/project", "check", "", {});
            QFAIL("completeIn must fail");
        } catch (const AIProviderError& error) {
            QCOMPARE(error.domain(), QString("AIProvider"));
            QCOMPARE(error.code(), -2);
            QCOMPARE(QString::fromUtf8(error.what()),
                     QString("This provider cannot run a setup check in the project."));
        }
        QCOMPARE(provider.calls, 0); // nothing else was asked
    }
};

TAVRIN_TEST(AIProviderTest)
#include "AIProviderTest.moc"
