/*
 * Holds the one hook that all callers share.
 */
#include "core/io/SystemCallFaults.h"

#include <utility>

namespace quillmere {

namespace {

SystemCallFaultHook &hook()
{
    static SystemCallFaultHook h;
    return h;
}

} // namespace

void setSystemCallFaultHook(SystemCallFaultHook h) { hook() = std::move(h); }

// Calling an empty std::function throws, hence the test first.
int injectedFault(SystemCall call) { return hook() ? hook()(call) : 0; }

} // namespace quillmere
