// Work a test thread hands to the program's GUI thread, the same for every
// driver: the driver posts it by its window system's own means.
#pragma once

#include <atomic>
#include <functional>

// Runs work on the GUI thread and waits until it has run. post(handler,
// data) must make the GUI thread call handler(data) once, between events;
// afterWork runs there right after the work. False when the work could not
// be posted or the program ended first (ended set): it then never runs.
bool RunGuiWork(const std::function<void()>& work,
                const std::function<bool(void (*handler)(void*), void* data)>& post,
                const std::atomic<bool>& ended, const std::function<void()>& afterWork = {});
