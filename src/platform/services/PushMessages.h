#pragma once
// Push messaging: the service hands the app a registration token (again whenever it
// changes) and the messages sent to it. An implementation raises both from any thread with
// Token() and Message(); the one listener gets them on the main thread. The backend client
// listens.
#include <string>

#include "platform/JsonRecord.h"
#include "platform/services/EventChannel.h"

namespace spades {

struct PushMessage {
    std::string from;
    Json data;
};

class PushMessages {
  public:
    virtual ~PushMessages() = default;
    PushMessages(const PushMessages&) = delete;
    PushMessages& operator=(const PushMessages&) = delete;

    void ListenForTokens(EventChannel<std::string>::Listener listener) {
        tokens_.Listen(std::move(listener));
    }
    void ListenForMessages(EventChannel<PushMessage>::Listener listener) {
        messages_.Listen(std::move(listener));
    }

  protected:
    explicit PushMessages(ReplyQueue& replies) : tokens_(replies), messages_(replies) {}

    void Token(std::string token) { tokens_.Post(std::move(token)); }
    void Message(PushMessage message) { messages_.Post(std::move(message)); }

  private:
    EventChannel<std::string> tokens_;
    EventChannel<PushMessage> messages_;
};

// What a player has until a messaging service exists: no token and no message ever comes.
class NoPushMessages final : public PushMessages {
  public:
    explicit NoPushMessages(ReplyQueue& replies) : PushMessages(replies) {}
};

}  // namespace spades
