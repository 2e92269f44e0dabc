#pragma once
// One replaceable service of the process (the ad network, the preference store, the address opener...):
// the default implementation until another is installed. Installing nothing puts the default back,
// for every service alike; the default is made when it is first asked for. Main thread only.
#include <memory>

namespace engine {

template <class Service, class Default = Service>
class ServiceSlot {
public:
    Service& get() {
        if (!service_) service_ = std::make_unique<Default>();
        return *service_;
    }
    /// `service` from now on; nullptr: the default again.
    void install(std::unique_ptr<Service> service) { service_ = std::move(service); }

private:
    std::unique_ptr<Service> service_;
};

}  // namespace engine
