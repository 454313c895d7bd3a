#include "tests/driver/RunningProgram.h"

#include <windows.h>

#include <string>

TRunningProgram::TRunningProgram(const std::filesystem::path& program,
                                 const std::filesystem::path& directory) {
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &process)) {
        return;
    }
    process_ = process.hProcess;
    thread_ = process.hThread;
    processId_ = process.dwProcessId;
    threadId_ = process.dwThreadId;
    // Once it waits for input its window is up: it runs from its file.
    ready_ = WaitForInputIdle(process.hProcess, 20000) == 0;
}

TRunningProgram::~TRunningProgram() {
    if (process_) {
        TerminateProcess(static_cast<HANDLE>(process_), 0);
        WaitForSingleObject(static_cast<HANDLE>(process_), 10000);
        CloseHandle(static_cast<HANDLE>(thread_));
        CloseHandle(static_cast<HANDLE>(process_));
    }
}

bool TRunningProgram::Running() const {
    DWORD exitCode = 0;
    return ready_ && process_ && GetExitCodeProcess(static_cast<HANDLE>(process_), &exitCode) &&
           exitCode == STILL_ACTIVE;
}
