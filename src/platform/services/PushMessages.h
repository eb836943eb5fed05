#pragma once
// Push messaging: the service hands the app a registration token (again whenever it
// changes) and the messages sent to it. An implementation raises both from any thread with
// Token() and Message(); subscribers get them on the main thread. The backend client
// subscribes.
#include <string>

#include "platform/EventChannel.h"
#include "platform/JsonRecord.h"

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

    [[nodiscard]] Subscription SubscribeTokens(EventChannel<std::string>::Handler handler) {
        return tokens_.Subscribe(std::move(handler));
    }
    [[nodiscard]] Subscription SubscribeMessages(EventChannel<PushMessage>::Handler handler) {
        return messages_.Subscribe(std::move(handler));
    }

  protected:
    explicit PushMessages(ReplyQueue& replies) : replies_(replies) {}

    void Token(std::string token) { tokens_.PublishLater(replies_, std::move(token)); }
    void Message(PushMessage message) { messages_.PublishLater(replies_, std::move(message)); }

  private:
    ReplyQueue& replies_;
    EventChannel<std::string> tokens_;
    EventChannel<PushMessage> messages_;
};

// What a player has until a messaging service exists: no token and no message ever comes.
class NoPushMessages final : public PushMessages {
  public:
    explicit NoPushMessages(ReplyQueue& replies) : PushMessages(replies) {}
};

}  // namespace spades
