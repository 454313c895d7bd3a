// A Wine prefix of a bench's own, copied from the template of the Windows
// build folder the program comes from, its wineserver kept running between
// the starts as on a desktop in use; ended and removed afterwards.
#pragma once

#include <string>

class TWinePrefix {
  public:
    TWinePrefix() = default;
    TWinePrefix(const TWinePrefix&) = delete;
    TWinePrefix& operator=(const TWinePrefix&) = delete;
    ~TWinePrefix();

    // Makes build/wine-template.runs/NAME-PID and points this process's
    // Wine at it; false, said on stderr, when it cannot be made.
    bool Make(const std::string& build, const std::string& name);
    // Starts its wineserver to stay (once the display is there).
    void StartServer();

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    bool server_ = false;
};
