/*
 * Carries out the game's service calls on one worker thread and hands the answers back through the
 * reply queue. The three adapters, Database, Files and Accounts, wrap each call in a job for Ask
 * or Push, which the worker runs against the one CloudClient they share. Because only jobs touch
 * that client, it needs no lock, and its session carries over from one request to the next.
 */
#include "platform/net/HttpCloud.h"

#include <functional>
#include <utility>

#include "platform/Storage.h"
#include "platform/Worker.h"

namespace spades {

namespace fs = std::filesystem;

struct HttpCloud::Impl {
    // The wait uses `worker`, which is built after `client`, so it must not be called until this
    // constructor is done. The adapters' own constructors only store the reference to Impl.
    Impl(ReplyQueue& q, CloudClientSettings settings)
        : replies(q),
          // A wait between rounds, cut short when the cloud goes.
          client(std::move(settings), clock, [this](Micros us) { return worker.Pause(us); }),
          database(q, *this),
          files(q, *this),
          accounts(*this) {}

    // The work of a request; it returns the reply to post, empty when nobody waits for one.
    void Push(std::function<ReplyQueue::Reply()> job) {
        worker.Run([this, job = std::move(job)] {
            if (ReplyQueue::Reply reply = job()) replies.Post(std::move(reply));
        });
    }

    // Runs `work` on the worker and binds its answer to `reply` for the queue to call later. With
    // an empty `reply` the work is still done, but nothing is posted. `reply` must be copyable,
    // since std::function demands it of what it holds.
    template <class Reply, class Work>
    void Ask(Reply reply, Work work) {
        Push([reply = std::move(reply), work = std::move(work)]() -> ReplyQueue::Reply {
            auto answer = work();
            if (!reply) return {};
            return [reply, answer = std::move(answer)] { reply(answer); };
        });
    }

    class Database final : public CloudDatabase {
      public:
        Database(ReplyQueue& q, Impl& impl) : CloudDatabase(q), impl_(impl) {}

      private:
        void DoGet(const CloudPath& path, CloudReply reply) override {
            // The path is captured by copy, because the caller's reference may be gone by the time
            // the worker gets to the job.
            impl_.Ask(std::move(reply), [this, path] { return impl_.client.Get(path); });
        }
        void DoQuery(const CloudPath& path, const CloudQuery& query, CloudReply reply) override {
            impl_.Ask(std::move(reply),
                      [this, path, query] { return impl_.client.Query(path, query); });
        }
        void DoSet(const CloudPath& path, Json value, WriteReply done) override {
            impl_.Ask(std::move(done), [this, path, value = std::move(value)] {
                return impl_.client.Set(path, value);
            });
        }
        void DoDelete(const CloudPath& path, WriteReply done) override {
            impl_.Ask(std::move(done), [this, path] { return impl_.client.Delete(path); });
        }

        Impl& impl_;
    };

    class Files final : public FileStore {
      public:
        Files(ReplyQueue& q, Impl& impl) : FileStore(q), impl_(impl) {}

      private:
        void DoUpload(const std::string& name, std::string bytes, FileReply done) override {
            impl_.Ask(std::move(done), [this, name, bytes = std::move(bytes)] {
                return impl_.client.Upload(name, bytes);
            });
        }
        void DoDownload(const std::string& name, const fs::path& localFile,
                        FileReply done) override {
            impl_.Ask(std::move(done), [this, name, localFile] {
                std::string bytes;
                ServiceResult r = impl_.client.Download(name, bytes);
                // Written on the worker before the reply is posted, so an Ok answer means the file
                // is in place. A failed download leaves localFile untouched, and a failed write
                // turns the answer into a failure.
                if (r.Ok() && !WriteTextFileAtomic(localFile, bytes))
                    r = ServiceResult::Failure("could not write " + localFile.string());
                return r;
            });
        }
        void DoDelete(const std::string& name, FileReply done) override {
            impl_.Ask(std::move(done), [this, name] { return impl_.client.DeleteObject(name); });
        }

        Impl& impl_;
    };

    class Accounts final : public SignIn {
      public:
        explicit Accounts(Impl& impl) : impl_(impl) {}
        void SignInWithAccount(SignInReply reply) override {
            impl_.Ask(std::move(reply), [this] { return impl_.client.SignInWithAccount(); });
        }
        void SignInAnonymously(SignInReply reply) override {
            impl_.Ask(std::move(reply), [this] { return impl_.client.SignInAnonymously(); });
        }
        void SignOut() override {
            // Queued like any request, so those asked earlier still run under the old session. The
            // empty reply posts nothing.
            impl_.Push([this]() -> ReplyQueue::Reply {
                impl_.client.SignOut();
                return {};
            });
        }

      private:
        Impl& impl_;
    };

    ReplyQueue& replies;
    // Must stay above `client`, which keeps a reference to it; members are built in the order
    // declared and destroyed in reverse.
    RealClock clock;
    CloudClient client;  // worker only
    Database database;
    Files files;
    Accounts accounts;

    // Last: destroyed first, it finishes what was asked while the rest is still there.
    Worker worker{Worker::AtExit::FinishWaiting};
};

// `replies` is held by reference and must outlive this object, as jobs finished during destruction
// still post to it.
HttpCloud::HttpCloud(ReplyQueue& replies, CloudClientSettings settings)
    : impl_(std::make_unique<Impl>(replies, std::move(settings))) {}

// Defaulted here, where Impl is complete, as unique_ptr needs the full type to delete it.
HttpCloud::~HttpCloud() = default;

// The reference points into Impl, so it is valid only as long as this HttpCloud.
CloudDatabase& HttpCloud::Database() {
    return impl_->database;
}

FileStore& HttpCloud::Files() {
    return impl_->files;
}

SignIn& HttpCloud::Accounts() {
    return impl_->accounts;
}

void HttpCloud::Drain() {
    // Afterwards the replies of those requests are posted, but calling them is still up to the
    // queue.
    impl_->worker.Drain();
}

}  // namespace spades
