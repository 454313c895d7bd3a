// What the event loop shares with the application window.
#pragma once

// The application window took a wake-up: the next Wake posts another.
void WakeArrived();
