/*
 * Runs posted jobs on one thread; the mutex guards the queue and the stop flag, which Post, Work
 * and the destructor share.
 */
#include "game/online/serial_worker.h"

// The thread member is declared last, so the mutex, queue and flag exist before Work starts.
SerialWorker::SerialWorker() : _thread([this] { Work(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void SerialWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void SerialWorker::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Stopping alone does not end the loop: jobs still queued run first, and the
            // destructor's join waits for them.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // The lock is released by now, so a job may itself call Post.
        job();
    }
}
