/*
 * Turns database and file requests into jobs that one worker runs in the order asked, or that run
 * at once on the asking thread. The first job, pushed by the constructor, opens the tree, so later
 * jobs find either the tree or the reason it is missing. Each job wraps its answer in a closure
 * that goes to the reply queue, which calls the game back. With faults on, a fate drawn at the
 * request decides whether the job runs and whether its reply is kept; kept replies wait in a list
 * under a mutex until the frame loop's Update finds them due.
 */
#include "platform/cloud/LocalCloud.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/Random.h"
#include "platform/Storage.h"
#include "platform/Worker.h"
#include "platform/cloud/CloudTree.h"
#include "platform/cloud/ObjectFolder.h"

namespace spades {

namespace fs = std::filesystem;

std::optional<fs::path> DefaultCloudDir() {
    return DefaultDataDir("spades-cloud");
}

namespace {

// What the faults hold for one request, drawn when it is made.
struct Fate {
    // The request's number, which settles the delivery order of two replies due at the same
    // moment.
    std::uint64_t order = 0;
    Micros due = 0;
    bool lostOnTheWay = false;
    bool replyLost = false;
    bool holdBack = false;
};

// A reply done by the worker, waiting for its moment.
struct Waiting {
    Fate fate;
    ReplyQueue::Reply reply;
};

// One second in microseconds: a held reply goes out after this even when no later reply comes to
// overtake it.
constexpr Micros kLongestHold = 1'000'000;

}  // namespace

struct LocalCloud::Impl {
    // Reads the owner's dir_, so LocalCloud must declare dir_ before impl_. The two services keep
    // a reference to this Impl and use it when a request comes.
    Impl(LocalCloud& owner, ReplyQueue& q, const Clock& c, CloudFaults f, LocalCloud::Work w)
        : replies(q),
          clock(c),
          faults(f),
          atOnce(w == LocalCloud::Work::AtOnce),
          random(f.seed),
          objects(owner.dir_ / kFilesFolder),
          database(q, *this),
          files(q, *this) {}

    // The reply of a request, made on the worker; empty when nobody waits for one.
    using MakeReply = std::function<ReplyQueue::Reply()>;

    void Push(std::function<void()> job) {
        if (atOnce) return job();
        worker.Run(std::move(job));
    }

    // Shares of 0 or less and of 1 or more are settled without drawing a number, so such a fault
    // does not shift the random sequence of the others.
    bool Chance(double share) {
        return share > 0 && (share >= 1 || Random::UnitFromBits(random.NextBits()) < share);
    }

    Fate Draw() {
        Fate f;
        f.order = ++sent;
        if (!faults.Any()) return f;
        const int latency = random.Int(faults.minLatencyMs, faults.maxLatencyMs + 1);
        f.due = clock.Now() + Micros{latency} * 1000;
        // One loss share covers two different losses, split evenly: at 0.2 about one request in
        // ten is never carried out, and about one in ten is carried out without the game hearing
        // of it.
        if (Chance(faults.loss)) (Chance(0.5) ? f.lostOnTheWay : f.replyLost) = true;
        f.holdBack = Chance(faults.reorder);
        return f;
    }

    // Main thread: the request goes to the worker with its fate.
    void Send(MakeReply work) {
        // Drawn on the asking thread before the job is queued, so for one seed the fates follow
        // the order of the requests and not the worker's timing.
        const Fate fate = Draw();
        Push([this, fate, work = std::move(work)] {
            if (fate.lostOnTheWay) return;
            ReplyQueue::Reply reply = work();
            // The work is done by now: a write stays in the tree even though its reply is dropped.
            if (!reply || fate.replyLost) return;
            if (!faults.Any()) return replies.Post(std::move(reply));
            const std::lock_guard lock(mutex);
            done.push_back({fate, std::move(reply)});
        });
    }

    // Takes the due replies out under the lock, then sorts and posts them without it, so the
    // worker can go on adding. With now at 500 and replies due at 300, 700 and 400, those of 300
    // and 400 leave in that order and 700 stays.
    void Deliver() {
        const Micros now = clock.Now();
        std::vector<Waiting> due;
        {
            const std::lock_guard lock(mutex);
            const auto later = std::stable_partition(
                done.begin(), done.end(), [now](const Waiting& w) { return w.fate.due <= now; });
            due.assign(std::make_move_iterator(done.begin()), std::make_move_iterator(later));
            done.erase(done.begin(), later);
        }
        std::sort(due.begin(), due.end(), [](const Waiting& a, const Waiting& b) {
            return a.fate.due != b.fate.due ? a.fate.due < b.fate.due : a.fate.order < b.fate.order;
        });
        for (Waiting& w : due) {
            // A held reply lets the next one that is not held pass: if A is held and B follows, B
            // is posted first and A right after it.
            if (w.fate.holdBack) {
                // Timed from the first reply held, so more held replies cannot push the release
                // further away.
                if (held.empty()) heldSince = now;
                held.push_back(std::move(w));
                continue;
            }
            replies.Post(std::move(w.reply));
            ReleaseHeld();
        }
        if (!held.empty() && now - heldSince >= kLongestHold) ReleaseHeld();
    }

    void ReleaseHeld() {
        for (Waiting& h : held)
            replies.Post(std::move(h.reply));
        held.clear();
    }

    // Worker: the tree, opened by the first job.
    std::unique_ptr<CloudTree> tree;
    // Written by the opening job and read by later jobs in the same queue, so it needs no lock.
    std::string problem;

    // Fills in the failure for whichever answer type the request has, as long as it has a status
    // and an error; true means the work must be skipped.
    template <class Answer>
    bool Unopened(Answer& answer) const {
        if (tree) return false;
        answer.status = ServiceStatus::Failed;
        answer.error = "the cloud folder could not be opened: " + problem;
        return true;
    }

    ServiceResult Download(const std::string& name, const fs::path& localFile) const {
        const ReadResult read = objects.Read(name);
        if (read.status == ReadStatus::Missing)
            return ServiceResult::Failure("no object named " + name);
        if (read.status == ReadStatus::Failed)
            return ServiceResult::Failure("could not read " + name + ": " + read.error);
        if (!WriteTextFileAtomic(localFile, read.text))
            return ServiceResult::Failure("could not write " + localFile.string());
        return ServiceResult::Done();
    }

    class Database final : public CloudDatabase {
      public:
        Database(ReplyQueue& q, Impl& impl) : CloudDatabase(q), impl_(impl) {}

      private:
        template <class Reply, class Do>
        void Ask(Reply reply, Do work) {
            impl_.Send(
                [this, reply = std::move(reply), work = std::move(work)]() -> ReplyQueue::Reply {
                    // The answer takes the type the work returns, a snapshot for reads and a plain
                    // result for writes. decltype does not evaluate its operand, so a null tree is
                    // not touched here.
                    decltype(work(*impl_.tree)) answer;
                    if (!impl_.Unopened(answer)) answer = work(*impl_.tree);
                    // Checked after the work, so a write without a callback is still carried out.
                    if (!reply) return {};
                    return [reply, answer = std::move(answer)] { reply(answer); };
                });
        }
        void DoGet(const CloudPath& path, CloudReply reply) override {
            // The path is copied into the job, since the caller's reference may be gone when the
            // worker gets to it.
            Ask(std::move(reply), [path](CloudTree& t) { return t.Get(path); });
        }
        void DoQuery(const CloudPath& path, const CloudQuery& query, CloudReply reply) override {
            Ask(std::move(reply), [path, query](CloudTree& t) { return t.Query(path, query); });
        }
        void DoSet(const CloudPath& path, Json value, WriteReply done) override {
            Ask(std::move(done),
                [path, value = std::move(value)](CloudTree& t) { return t.Set(path, value); });
        }
        void DoDelete(const CloudPath& path, WriteReply done) override {
            Ask(std::move(done), [path](CloudTree& t) { return t.Delete(path); });
        }

        Impl& impl_;
    };

    class Folder final : public FileStore {
      public:
        Folder(ReplyQueue& q, Impl& impl) : FileStore(q), impl_(impl) {}

      private:
        // Files fail along with the database when the tree did not open, although the folder
        // itself does not use the tree.
        template <class Do>
        void Ask(FileReply done, Do work) {
            impl_.Send([this, done = std::move(done), work = std::move(work)]() {
                ServiceResult r;
                if (!impl_.Unopened(r)) r = work();
                return done ? ReplyQueue::Reply([done, r] { done(r); }) : ReplyQueue::Reply();
            });
        }
        void DoUpload(const std::string& name, std::string bytes, FileReply done) override {
            Ask(std::move(done),
                [this, name, bytes = std::move(bytes)] { return impl_.objects.Put(name, bytes); });
        }
        void DoDownload(const std::string& name, const fs::path& localFile,
                        FileReply done) override {
            Ask(std::move(done),
                [this, name, localFile] { return impl_.Download(name, localFile); });
        }
        void DoDelete(const std::string& name, FileReply done) override {
            Ask(std::move(done), [this, name] {
                bool missing = false;
                return impl_.objects.Remove(name, missing);
            });
        }

        Impl& impl_;
    };

    ReplyQueue& replies;
    const Clock& clock;
    // Constant after construction, so both threads read it without the lock.
    const CloudFaults faults;
    const bool atOnce;
    Random random;  // main thread: the fates
    std::uint64_t sent = 0;
    std::vector<Waiting> held;  // main thread
    Micros heldSince = 0;
    ObjectFolder objects;
    Database database;
    Folder files;

    std::mutex mutex;
    std::vector<Waiting> done;  // guarded by mutex
    // Last: destroyed first, it finishes what was asked (a save on its way) while the rest
    // is still there.
    Worker worker{Worker::AtExit::FinishWaiting};
};

LocalCloud::LocalCloud(ReplyQueue& replies, FrameLoop& loop, const Clock& clock, fs::path dir,
                       CloudFaults faults, Work work)
    : loop_(loop),
      dir_(std::move(dir)),
      impl_(std::make_unique<Impl>(*this, replies, clock, faults, work)) {
    loop_.Add(this);
    // The raw pointer stays good because the worker belongs to Impl and finishes its jobs before
    // the other members go.
    impl_->Push([impl = impl_.get(), dir = dir_] {
        std::error_code ec;
        // Makes the cloud folder as well, being the parent of the files folder; the database file
        // needs it to exist.
        fs::create_directories(dir / kFilesFolder, ec);
        if (ec) {
            impl->problem = fmt::format("'{}': {}", dir.string(), ec.message());
        } else {
            impl->tree = CloudTree::Open(dir / kDatabaseFile, impl->problem);
        }
        if (!impl->tree)
            spdlog::error("the local cloud is not available ({}); the game goes on without it",
                          impl->problem);
    });
}

LocalCloud::~LocalCloud() {
    // No Update may come once teardown starts. The worker then finishes its jobs, which may still
    // post replies, so the reply queue must outlive this object.
    loop_.Remove(this);
}

CloudDatabase& LocalCloud::Database() {
    return impl_->database;
}

FileStore& LocalCloud::Files() {
    return impl_->files;
}

void LocalCloud::SeedOnce(Json tree, std::string moment) {
    // Goes through Push and not Send, so the faults can neither lose nor delay the seeding.
    impl_->Push([impl = impl_.get(), tree = std::move(tree), moment = std::move(moment)] {
        if (!impl->tree) return;
        std::string problem;
        // Empty means it failed, false that the file was seeded before, which passes without a log
        // line.
        const auto seeded = impl->tree->SeedOnce(tree, moment, problem);
        if (!seeded)
            spdlog::error("the local cloud could not be seeded: {}", problem);
        else if (*seeded)
            spdlog::info("the local cloud in '{}' was seeded with the operators' starting values",
                         impl->objects.Dir().parent_path().string());
    });
}

void LocalCloud::Drain() {
    // With faults on, the finished replies may still be waiting for their moment after this.
    impl_->worker.Drain();
}

void LocalCloud::Update() {
    impl_->Deliver();
}

}  // namespace spades
