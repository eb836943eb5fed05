#pragma once
// How a hosted service answers a request: done, cancelled (by the player, as a sign-in can be)
// or failed, with the service's reason as free text for the log.
#include <string>

namespace spades {

enum class ServiceStatus { Ok, Cancelled, Failed };

struct ServiceResult {
    ServiceStatus status = ServiceStatus::Failed;
    std::string error;  // empty when Ok

    bool Ok() const { return status == ServiceStatus::Ok; }
    static ServiceResult Done() { return {ServiceStatus::Ok, {}}; }
    static ServiceResult Failure(std::string why) {
        return {ServiceStatus::Failed, std::move(why)};
    }
};

}  // namespace spades
