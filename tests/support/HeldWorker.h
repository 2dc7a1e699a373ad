#pragma once

#include "core/platform/SerialWorker.h"

#include <QSemaphore>
#include <memory>
#include <utility>

namespace lexivane::testing {

// Keeps a serial worker busy from construction until release() or the end of
// the scope, so a test can ask for answers and move on before any comes. The
// job shares the gate: it may still be waking on it when the holder is gone.
class HeldWorker
{
public:
    explicit HeldWorker(SerialWorker& worker)
    {
        worker.run([gate = gate_] { gate->acquire(); });
    }
    ~HeldWorker() { release(); }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;

    void release()
    {
        if (std::exchange(held_, false))
            gate_->release();
    }

private:
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
    bool held_ = true;
};

} // namespace lexivane::testing
