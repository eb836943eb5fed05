#pragma once
// Where the profile owner hands each save for the cloud copies of the profile: the Base64 save
// text for the cloud file store and the profile JSON for the cloud database, both under the
// player's account key. The online client implements it; until then nothing is sent.
#include <string_view>

namespace spades {

class CloudBackup {
  public:
    virtual ~CloudBackup() = default;
    virtual void UploadSave(std::string_view accountKey, std::string_view base64) = 0;
    virtual void WriteProfile(std::string_view accountKey, std::string_view json) = 0;
    // A new player's identifier becomes the account key and is published under it.
    virtual void SetAccountKey(std::string_view accountKey) = 0;
    virtual void PublishPlayerID(std::string_view accountKey, std::string_view playerID) = 0;
};

class NoCloudBackup final : public CloudBackup {
  public:
    void UploadSave(std::string_view, std::string_view) override {}
    void WriteProfile(std::string_view, std::string_view) override {}
    void SetAccountKey(std::string_view) override {}
    void PublishPlayerID(std::string_view, std::string_view) override {}
};

}  // namespace spades
