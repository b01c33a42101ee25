// WindowRun: the game in a desktop window. The window is presented from inside the engine's
// frame (after drawing: swap, then gather the next events), so the same frames serve a person
// playing and the autopilot driving the engine itself.
#pragma once

#include "app/Options.h"

namespace cm {

class Engine;

/// Builds the game into `engine`, opens the window and runs until it is closed, or for
/// --frames / --screenshot-after frames; with --autoplay the autopilot plays. Returns the exit code.
int RunWindowed(Engine& engine, const Options& options);

}  // namespace cm
