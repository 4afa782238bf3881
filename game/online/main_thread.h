#pragma once
#include <functional>

/// Hands callbacks to the main thread from any thread: each runs at the next drain of the
/// runtime's inbox, or is dropped when that runtime is gone.
using MainThreadPost = std::function<void(std::function<void()>)>;

/// Main thread. A poster to the current runtime's inbox (one that drops everything when there is
/// no runtime).
MainThreadPost MainThreadPoster();
