#pragma once

// One-shot timers on one background thread: work runs once at its deadline unless cancelled
// first. The work must be short (a signal, a flag); it runs on the timer thread.

#include <chrono>
#include <cstdint>
#include <functional>

namespace tavrin::delayedWork {

using Ticket = std::uint64_t;

// Runs `work` once after `delay`; the ticket cancels it.
Ticket schedule(std::chrono::milliseconds delay, std::function<void()> work);
// Drops the work if it has not started; work already running finishes.
void cancel(Ticket ticket);

} // namespace tavrin::delayedWork
