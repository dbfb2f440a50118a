/*
 * Builds the common parameter map for rewarded video events and hands finished maps to the
 * analytics service.
 */
#include "game/services/AdReports.h"

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"

namespace AdReports {

engine::AnalyticsParams Params(const std::string& placement, const std::string& result) {
    engine::Engine* e = engine::Engine::Current();
    // With no engine running, the connection is reported as false and the entry stays in the map.
    const bool online = e && e->device().InternetReachable();
    return {{"ad_type", std::string("rewarded")}, {"placement", placement}, {"result", result}, {"connection", online}};
}

void Report(const std::string& event, const std::optional<engine::AnalyticsParams>& params) {
    engine::Engine* e = engine::Engine::Current();
    if (!e || !params) return;
    if (engine::Analytics* a = e->analytics()) a->LogEvent(event, *params);
}

}  // namespace AdReports
