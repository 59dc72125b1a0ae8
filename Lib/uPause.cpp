// The pause of the utility library: a real sleep unless another function was installed.
#include "uPause.h"

#include <QThread>

namespace {
std::function<void(int)>& pauseFunction() {
    static std::function<void(int)> f;
    return f;
}
} // namespace

void PauseMs(int ms) {
    if (ms <= 0) return;
    if (const auto& f = pauseFunction())
        f(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

void SetPauseFunction(std::function<void(int)> pause) {
    pauseFunction() = std::move(pause);
}
