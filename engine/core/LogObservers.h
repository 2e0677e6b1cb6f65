#pragma once
// Readers of the log beside its one sink: each observer sees every line of Info and above, whatever
// the minimum level and the sink, in the order written, one at a time; an observer must not log.
// The sink and stderr still get only the lines the minimum level lets through.

#include "engine/core/Log.h"

namespace engine::LogObservers {

int Add(Log::Sink observer);
void Remove(int id);
bool Any();

} // namespace engine::LogObservers
