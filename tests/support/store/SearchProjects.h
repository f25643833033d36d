#pragma once

// Two cached projects for the portfolio search over a store fixture, a document reader that
// holds its first read, so that a test can act while a search reads, and the AI's recorded
// answers to a search.

#include "Tavrin/Store/PortfolioSearch.h"
#include "tests/support/store/StoreFixture.h"

#include <QByteArray>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <memory>

namespace tavrin::test {

// A project folder below the fixture's root with a README of `readme`.
QString searchedProjectFolder(const StoreFixture& fixture, const QString& name, const QByteArray& readme);

// Two cached projects: "Tide Tables" without record and a README, "Harbour-Log" with a vision.
void cacheTwoSearchedProjects(StoreFixture& fixture);

// A document reader whose first read waits until `release` is released; `entered` turns true
// when that read has begun.
portfolioSearch::DocReader firstReadHeld(std::shared_ptr<std::atomic<bool>> entered,
                                         std::shared_ptr<QSemaphore> release);

// The recorded answer `name` under the fixtures' ai-search folder.
QString recordedAISearchAnswer(const QString& name);

} // namespace tavrin::test
