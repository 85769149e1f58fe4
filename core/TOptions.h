#pragma once

// Options of a run. Nothing changes them; they are kept so that the OV2
// writer's switch stays visible and testable.
struct TOptions {
    // When true the OV2 writer drops IDs and writes only simple records.
    bool NoExtEntries = false;
};
