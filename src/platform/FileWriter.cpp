#include "platform/FileWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/Storage.h"

namespace spades {

FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

FileWriter::Job& FileWriter::JobFor(std::filesystem::path file) {
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Job& job) { return job.file == file; });
    if (same != pending_.end()) return *same;
    return pending_.emplace_back(Job{std::move(file), {}, true});
}

void FileWriter::Write(std::filesystem::path file, std::string bytes) {
    {
        const std::lock_guard lock(mutex_);
        Job& job = JobFor(std::move(file));
        job.bytes = std::move(bytes);
        job.append = false;
    }
    queued_.notify_one();
}

void FileWriter::Append(std::filesystem::path file, std::string bytes) {
    {
        const std::lock_guard lock(mutex_);
        JobFor(std::move(file)).bytes += bytes;
    }
    queued_.notify_one();
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void FileWriter::Run() {
    // Behind the interface thread when they share a core: a save must not cost a frame. (On
    // Linux the nice value is the thread's own.)
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, and everything is written
        auto batch = std::exchange(pending_, {});
        writing_ = true;
        lock.unlock();
        // Each write logs its own failure; the old content stays in place.
        for (const Job& job : batch) {
            if (job.append)
                AppendTextFile(job.file, job.bytes);
            else
                WriteTextFileAtomic(job.file, job.bytes);
        }
        lock.lock();
        writing_ = false;
        if (pending_.empty()) drained_.notify_all();
    }
}

}  // namespace spades
