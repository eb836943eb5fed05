#pragma once
// The cloud database, the file store and sign-in of a cloud server (spades-cloud serve), for
// the game: the same service interfaces as the local cloud, carried out in the order they are
// asked by a worker thread of their own over a CloudClient (platform/net/CloudClient.h: the
// timeouts, the rounds with their waits, the next server when one fails, the sessions). The
// replies reach the game through the reply queue; a request no server answered is answered
// Failed, and the game goes on without it.
#include <memory>

#include "platform/Clock.h"
#include "platform/ReplyQueue.h"
#include "platform/net/CloudClient.h"
#include "platform/services/CloudDatabase.h"
#include "platform/services/FileStore.h"
#include "platform/services/SignIn.h"

namespace spades {

class HttpCloud {
  public:
    // The offline pauses are timed on the real clock, read by the worker.
    HttpCloud(ReplyQueue& replies, CloudClientSettings settings);
    // Carries out what was asked without waiting between rounds; replies not delivered by
    // then are dropped with the queue's.
    ~HttpCloud();
    HttpCloud(const HttpCloud&) = delete;
    HttpCloud& operator=(const HttpCloud&) = delete;

    CloudDatabase& Database();
    FileStore& Files();
    SignIn& Accounts();

    // Waits until the worker has carried out every request made so far (tests).
    void Drain();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace spades
