#pragma once
// The cloud a player gets on this machine: the database as a JSON tree in SQLite
// (platform/cloud/CloudTree.h) and the file store as a folder, both in one cloud folder that
// every profile of the machine shares ($XDG_DATA_HOME/spades-cloud by default), so two data
// folders compete on one leaderboard and two games may run at once.
//
// Requests are carried out in the order they are made, by a worker thread of the cloud's own;
// the replies reach the game through the reply queue, delivered in the frame loop. With faults
// (platform/cloud/CloudFaults.h) the replies come late, out of order or not at all. A cloud
// folder that cannot be opened says so in one log line and fails every request; the game goes
// on without it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/JsonRecord.h"
#include "platform/ReplyQueue.h"
#include "platform/cloud/CloudFaults.h"
#include "platform/services/CloudDatabase.h"
#include "platform/services/FileStore.h"

namespace spades {

// $XDG_DATA_HOME/spades-cloud when that is an absolute path, else ~/.local/share/spades-cloud;
// nullopt without HOME.
std::optional<std::filesystem::path> DefaultCloudDir();

class LocalCloud final : public Behaviour {
  public:
    // Where requests are carried out: by the worker, so the frames never wait for the disk
    // (play), or at once on the asking thread, so a run is the same every time (tests and
    // screenshots). Either way the reply comes through the reply queue, never inside the call.
    enum class Work { OnWorker, AtOnce };

    // The folder is made when missing. `clock` times the faults' latency.
    LocalCloud(ReplyQueue& replies, FrameLoop& loop, const Clock& clock, std::filesystem::path dir,
               CloudFaults faults = {}, Work work = Work::OnWorker);
    ~LocalCloud() override;  // carries out what was asked; replies still due are dropped
    LocalCloud(const LocalCloud&) = delete;
    LocalCloud& operator=(const LocalCloud&) = delete;

    static constexpr const char* kDatabaseFile = "cloud.sqlite";
    static constexpr const char* kFilesFolder = "files";

    CloudDatabase& Database();
    FileStore& Files();
    const std::filesystem::path& Dir() const { return dir_; }

    // Writes the members of `tree` under the root before any request made after this call,
    // when the folder has never been seeded (the operators' starting values). `moment` is
    // kept with the mark.
    void SeedOnce(Json tree, std::string moment);

    // Waits until the worker has carried out every request made so far and handed over its
    // replies (tests; the replies still come through the frame loop).
    void Drain();

    // Hands the replies that are due to the reply queue.
    void Update() override;

    struct Impl;

  private:
    FrameLoop& loop_;
    std::filesystem::path dir_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace spades
