#pragma once
// The consoles there are on Linux, and the one a run uses.
#include <memory>
#include <optional>
#include <string_view>

#include "host/screen/console_backend.h"
#include "host/screen/poll_wait.h"

namespace votri {

enum class ConsoleKind { kAuto, kStream, kTerminal, kWindow };

// "auto", "stream", "terminal" or "window".
std::optional<ConsoleKind> ParseConsoleKind(std::string_view name);
// The kind auto stands for: the stream when stdin or stdout is not a terminal (or one that
// cannot place the cursor), else the terminal; always the stream in a JavaScript engine.
// Other kinds stand for themselves.
ConsoleKind ResolveConsoleKind(ConsoleKind kind);

// The console of that kind over stdin and stdout (auto resolved). Throws std::runtime_error
// when the terminal or the window cannot be opened, or the build has none (make_console.cpp
// on Linux, host/web for a JavaScript engine).
std::unique_ptr<ConsoleBackend> MakeConsoleBackend(ConsoleKind kind, PollWait& wait);

}  // namespace votri
