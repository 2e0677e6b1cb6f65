#pragma once
// Readers of the log beside its one sink: each observer sees every line of Info and above, whatever
// the minimum level and the sink, in the order written, one at a time; an observer must not log.
// While an observer is attached `Log::minimumLevel()` answers at most Info, the level lines are
// formatted from, and the sink still gets only the lines the level set with `SetMinimumLevel` lets
// through (`shownLevel`).

#include "engine/core/Log.h"

namespace engine::LogObservers {

int Add(Log::Sink observer);
void Remove(int id);
bool Any();
// The level set with `Log::SetMinimumLevel`: what the sink and stderr get.
LogLevel shownLevel();

} // namespace engine::LogObservers
