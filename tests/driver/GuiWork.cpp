#include "tests/driver/GuiWork.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// One piece of work. Shared, so that a caller that gave up waiting leaves
// nothing dangling behind.
struct TGuiWork {
    std::function<void()> Work;
    std::function<void()> AfterWork;
    bool Done = false;
    bool Abandoned = false;
};

std::mutex guiWorkMutex;
std::condition_variable guiWorkDone;

void RunPosted(void* data) {
    auto* held = static_cast<std::shared_ptr<TGuiWork>*>(data);
    std::shared_ptr<TGuiWork> item = *held;
    delete held;
    {
        std::lock_guard<std::mutex> lock(guiWorkMutex);
        if (item->Abandoned) {
            return;
        }
    }
    item->Work();
    if (item->AfterWork) {
        item->AfterWork();
    }
    std::lock_guard<std::mutex> lock(guiWorkMutex);
    item->Done = true;
    guiWorkDone.notify_all();
}

} // namespace

bool RunGuiWork(const std::function<void()>& work,
                const std::function<bool(void (*handler)(void*), void* data)>& post,
                const std::atomic<bool>& ended, const std::function<void()>& afterWork) {
    auto item = std::make_shared<TGuiWork>();
    item->Work = work;
    item->AfterWork = afterWork;
    auto* held = new std::shared_ptr<TGuiWork>(item);
    if (!post(RunPosted, held)) {
        delete held;
        return false;
    }
    std::unique_lock<std::mutex> lock(guiWorkMutex);
    while (!item->Done) {
        guiWorkDone.wait_for(lock, std::chrono::milliseconds(50));
        // Nobody takes the work once the program has ended.
        if (!item->Done && ended) {
            item->Abandoned = true;
            return false;
        }
    }
    return true;
}
