#pragma once
#include <optional>
#include <string>

#include "engine/platform/Analytics.h"

// The parameter maps and reports of rewarded videos ("video_ads_available", "video_ads_started",
// "video_ads_watch").
namespace AdReports {

// "ad_type" = "rewarded", the placement, the result and "connection" as the device says now.
engine::AnalyticsParams Params(const std::string& placement, const std::string& result);
// Reports the event to the game's analytics; nothing when the service or the map is absent.
void Report(const std::string& event, const std::optional<engine::AnalyticsParams>& params);

}  // namespace AdReports
