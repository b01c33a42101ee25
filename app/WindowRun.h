// WindowRun: the game loop in a desktop window: events, a frame of the engine, drawing, swap.
#pragma once

#include <functional>

#include "app/Options.h"

namespace cm {

class Engine;

/// Runs `engine` in a window until it is closed (or for --frames / --screenshot-after frames).
/// `beforeFrame` runs before every engine frame (the autopilot's input). Returns the exit code.
int RunWindowed(Engine& engine, const Options& options, const std::function<void()>& beforeFrame);

}  // namespace cm
