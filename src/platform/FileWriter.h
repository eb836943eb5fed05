#pragma once
// Whole-file writes and appends to logs of lines, off the interface thread. The profile owner,
// the key-value store and the local services hand their encoded bytes here and go on at once;
// one background thread makes each write the crash-safe way (platform/Storage.h). What queues
// up for one file is coalesced: a write replaces whatever was queued before it for the file,
// since it replaces the whole file, and an append joins what is queued after it.
//
// What was handed over is on disk after Flush() returns, and after the writer is destroyed;
// a process killed before that loses at most the writes still queued, and never leaves a
// file half written. The application flushes at every scene change and owns the writer, so
// it drains at exit. Readers of a file this writer writes flush first.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace spades {

class FileWriter {
  public:
    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues `bytes` as the new content of `file`, replacing content queued earlier for the
    // same file that is not being written yet.
    void Write(std::filesystem::path file, std::string bytes);
    // Queues `bytes` to be added at the end of `file` (AppendTextFile), after everything
    // queued for it before.
    void Append(std::filesystem::path file, std::string bytes);
    // Waits until everything queued so far has been written (or has failed, with its log
    // line).
    void Flush();

  private:
    struct Job {
        std::filesystem::path file;
        std::string bytes;
        bool append = false;
    };
    Job& JobFor(std::filesystem::path file);  // the queued job of `file`, or a new append
    void Run();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable drained_;
    std::vector<Job> pending_;  // one job per file
    bool writing_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace spades
