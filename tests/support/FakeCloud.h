#pragma once
// Recording fakes of the services that answer requests: the cloud database, the file store and
// the sign-in. Each records every call that reaches it (a call the interface refuses for its
// path or name is answered Failed by the interface itself and never reaches the fake) and
// answers only when the test says, in the order the test says: Answer(i, ...) posts the answer
// of call i to the reply queue, so it arrives in the next turn like any service's. A call
// never answered is a lost reply.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Storage.h"
#include "platform/services/CloudDatabase.h"
#include "platform/services/FileStore.h"
#include "platform/services/SignIn.h"

namespace spades::test {

inline std::string JoinPath(const CloudPath& path) {
    std::string joined;
    for (const std::string& key : path)
        joined += (joined.empty() ? "" : "/") + key;
    return joined;
}

class FakeCloudDatabase final : public CloudDatabase {
  public:
    struct Call {
        std::string op;  // "get", "query", "set" or "delete"
        std::string path;
        CloudQuery query;
        Json value;
        CloudReply reply;
        WriteReply done;
    };

    explicit FakeCloudDatabase(ReplyQueue& replies) : CloudDatabase(replies) {}

    std::vector<Call> calls;

    // The index of the first call of `op` on `path`; fails the test when there is none.
    std::size_t Find(std::string_view op, std::string_view path) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].op == op && calls[i].path == path) return i;
        ADD_FAILURE() << "no " << op << " of " << path;
        return calls.size();
    }
    void AnswerValue(std::size_t call, Json value) {
        CloudSnapshot s;
        s.status = ServiceStatus::Ok;
        s.value = std::move(value);
        Answer(call, std::move(s));
    }
    void Fail(std::size_t call, std::string why = "offline") {
        CloudSnapshot s;
        s.error = std::move(why);
        Answer(call, std::move(s));
    }
    void Answer(std::size_t call, CloudSnapshot snapshot) {
        ASSERT_LT(call, calls.size());
        Call& c = calls[call];
        if (c.reply)
            replies_.Answer(c.reply, std::move(snapshot));
        else
            replies_.Answer(c.done, static_cast<ServiceResult>(snapshot));
    }

  private:
    void DoGet(const CloudPath& path, CloudReply reply) override {
        calls.push_back({"get", JoinPath(path), {}, {}, std::move(reply), {}});
    }
    void DoQuery(const CloudPath& path, const CloudQuery& query, CloudReply reply) override {
        calls.push_back({"query", JoinPath(path), query, {}, std::move(reply), {}});
    }
    void DoSet(const CloudPath& path, Json value, WriteReply done) override {
        calls.push_back({"set", JoinPath(path), {}, std::move(value), {}, std::move(done)});
    }
    void DoDelete(const CloudPath& path, WriteReply done) override {
        calls.push_back({"delete", JoinPath(path), {}, {}, {}, std::move(done)});
    }
};

class FakeFileStore final : public FileStore {
  public:
    struct Call {
        std::string op;  // "upload", "download" or "delete"
        std::string name;
        std::string bytes;
        std::filesystem::path localFile;
        FileReply done;
    };

    explicit FakeFileStore(ReplyQueue& replies) : FileStore(replies) {}

    std::vector<Call> calls;

    void Answer(std::size_t call, ServiceResult result) {
        ASSERT_LT(call, calls.size());
        replies_.Answer(calls[call].done, std::move(result));
    }
    // A download that succeeds: the bytes land in the local file, then the answer is posted.
    void AnswerDownload(std::size_t call, std::string_view bytes) {
        ASSERT_LT(call, calls.size());
        ASSERT_TRUE(WriteTextFileAtomic(calls[call].localFile, bytes));
        Answer(call, ServiceResult::Done());
    }

  private:
    void DoUpload(const std::string& name, std::string bytes, FileReply done) override {
        calls.push_back({"upload", name, std::move(bytes), {}, std::move(done)});
    }
    void DoDownload(const std::string& name, const std::filesystem::path& localFile,
                    FileReply done) override {
        calls.push_back({"download", name, {}, localFile, std::move(done)});
    }
    void DoDelete(const std::string& name, FileReply done) override {
        calls.push_back({"delete", name, {}, {}, std::move(done)});
    }
};

class FakeSignIn final : public SignIn {
  public:
    struct Call {
        bool account;  // else anonymous
        SignInReply reply;
    };

    explicit FakeSignIn(ReplyQueue& replies) : replies_(replies) {}

    std::vector<Call> calls;
    int signOuts = 0;

    void Answer(std::size_t call, SignInResult result) {
        ASSERT_LT(call, calls.size());
        replies_.Answer(calls[call].reply, std::move(result));
    }
    static SignInResult Account(std::string email) {
        SignInResult r;
        r.status = ServiceStatus::Ok;
        r.userId = "user-" + email;
        r.displayName = email.substr(0, email.find('@'));
        r.email = std::move(email);
        return r;
    }

    void SignInWithAccount(SignInReply reply) override {
        calls.push_back({true, std::move(reply)});
    }
    void SignInAnonymously(SignInReply reply) override {
        calls.push_back({false, std::move(reply)});
    }
    void SignOut() override { ++signOuts; }

  private:
    ReplyQueue& replies_;
};

}  // namespace spades::test
