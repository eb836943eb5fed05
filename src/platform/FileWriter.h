#pragma once
// Whole-file writes off the interface thread. The profile owner and the key-value store hand
// their encoded bytes here and go on at once; one background thread makes each write the
// crash-safe way (platform/Storage.h). Writes that queue up for one file are coalesced: only
// the newest bytes are written, since each write replaces the whole file.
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
#include <utility>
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
    // Waits until everything queued so far has been written (or has failed, with its log
    // line).
    void Flush();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable drained_;
    std::vector<std::pair<std::filesystem::path, std::string>> pending_;
    bool writing_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace spades
