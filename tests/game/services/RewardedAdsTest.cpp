#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/DayData.h"
#include "game/progress/SaveStore.h"
#include "game/services/Advertisment.h"
#include "game/services/DoubleUpRevenueBtn.h"
#include "game/services/RewardedAds.h"
#include "tests/support/SceneFixture.h"

namespace {

constexpr const char* kButton = "Canvas/DoubleUp/Button";

// The shipped end-of-day screen after a settled day, with the local ad network and analytics.
class RewardedAdsTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto game = std::make_unique<engine::RecordingAnalytics>();
        analytics = game.get();
        engine->SetAnalytics(std::move(game), std::make_unique<engine::RecordingAnalytics>());
    }

    // A settled day `day` whose total (revenue + tips + rent) is revenue + 2.5 - 20.
    void ShowDay(int day, float revenue, int language = 0, bool afterDay = true) {
        SaveStore::SetInt("Language", language);
        SaveStore::SetInt("Days", day);
        DayData::Revenue(revenue);
        DayData::Tips(2.5f);
        DayData::Rent(-20);
        DayData::AfterDay(afterDay);
        LoadContentScene("EndDayScreen");
        StepFrames(2);
    }

    engine::LocalAdNetwork* Net() const { return engine->GetModule<engine::LocalAdNetwork>(); }
    engine::Button* DoubleButton() const { return Get<engine::Button>(kButton); }
    bool ButtonShown() const { return Find("Canvas/DoubleUp") && Find("Canvas/DoubleUp")->activeInHierarchy(); }
    bool VideoReady() { return StepUntil([&] { return DoubleButton() && DoubleButton()->interactable(); }, 3); }

    // Presses the doubling button once a video is ready; the video comes up.
    void AskForVideo() {
        ASSERT_TRUE(VideoReady());
        ClickOn(kButton);
        ASSERT_TRUE(StepUntil([&] { return Net()->showing(); }, 1));
    }
    // Watches the video to its reward (or not) and closes it with its close button.
    void CloseVideo(bool afterReward) {
        if (afterReward) ASSERT_TRUE(StepUntil([&] { return Net()->secondsLeft() <= 0; }, 6));
        else StepSeconds(1);
        ClickOn(Net()->screen()->FindChild("Close"));
        StepFrames(3);
        ASSERT_FALSE(Net()->showing());
    }

    std::vector<std::string> WatchResults(const std::string& placement) const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) {
            if (e.first.rfind("video_ads_", 0) != 0) continue;
            std::string p, r;
            for (const auto& [k, v] : e.second) {
                if (k == "placement") p = std::get<std::string>(v);
                if (k == "result") r = std::get<std::string>(v);
            }
            if (p == placement) out.push_back(e.first + ":" + r);
        }
        return out;
    }

    engine::RecordingAnalytics* analytics = nullptr;
};

struct DoubleCase {
    float revenue;     // the day's total is this + 2.5 - 20
    float paid;        // added to the stored money
    std::string shown;  // the total's text afterwards
};

TEST_F(RewardedAdsTest, AWatchedVideoPaysTheTotalOnceMoreOrHalfALossBack) {
    for (const DoubleCase& c : {DoubleCase{30, 12.5f, "25"}, DoubleCase{9.5f, 4, "-4"}, DoubleCase{17.5f, 0, "0"}}) {
        SCOPED_TRACE(c.shown);
        SaveStore::SetFloat("Money", 100);
        SaveStore::SetInt("LastDoubledDay", 0);
        ShowDay(7, c.revenue);
        ASSERT_TRUE(ButtonShown());
        AskForVideo();
        CloseVideo(true);
        EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 100 + c.paid);
        EXPECT_EQ(Shown("Canvas/Record/Total/Value"), c.shown);
        EXPECT_EQ(SaveStore::GetInt("LastDoubledDay"), 8);  // the day number after the count
        EXPECT_FALSE(ButtonShown());
    }
    EXPECT_EQ(WatchResults("get_money").back(), "video_ads_watch:watched");
}

TEST_F(RewardedAdsTest, TheSecondShowingOfTheSameDayOffersNoDoublingTheNextDayDoes) {
    SaveStore::SetFloat("Money", 50);
    ShowDay(4, 30);
    AskForVideo();
    CloseVideo(true);
    ASSERT_FLOAT_EQ(SaveStore::GetFloat("Money"), 62.5f);
    // Back from the shop: the same day, not counted again.
    LoadContentScene("EndDayScreen");
    StepFrames(3);
    EXPECT_FALSE(ButtonShown());
    // The next finished day shows it again.
    DayData::AfterDay(true);
    LoadContentScene("EndDayScreen");
    StepFrames(3);
    EXPECT_TRUE(ButtonShown());
}

TEST_F(RewardedAdsTest, ShownAgainWithoutDoublingTheButtonStays) {
    ShowDay(4, 30);
    ASSERT_TRUE(ButtonShown());
    LoadContentScene("EndDayScreen");  // the shop and back, nothing watched
    StepFrames(3);
    EXPECT_TRUE(ButtonShown());
}

TEST_F(RewardedAdsTest, ARepeatedRewardCallbackPaysOnce) {
    SaveStore::SetFloat("Money", 10);
    ShowDay(6, 30);
    AskForVideo();
    CloseVideo(true);
    ASSERT_FLOAT_EQ(SaveStore::GetFloat("Money"), 22.5f);
    Net()->rewarded.Invoke(RewardedAds::Unit(), "reward", 1);
    StepFrames(2);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 22.5f);
    int watched = 0;
    for (const std::string& r : WatchResults("get_money")) watched += r == "video_ads_watch:watched";
    EXPECT_EQ(watched, 1);
}

TEST_F(RewardedAdsTest, AClosedVideoPaysNothingAndSaysSoInBothLanguages) {
    for (int language : {0, 1}) {
        SaveStore::SetFloat("Money", 40);
        ShowDay(6, 30, language);
        AskForVideo();
        CloseVideo(false);
        EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 40);
        EXPECT_EQ(Shown("Canvas/Record/Total/Value"), "12.5");
        EXPECT_EQ(SaveStore::GetInt("LastDoubledDay"), 0);
        EXPECT_TRUE(ButtonShown());  // another try is allowed
        EXPECT_EQ(Shown("Canvas/AdNotice"), language == 1 ? "Видео закрыто раньше конца: бонуса нет." : "The video was closed early: no bonus.");
    }
    const auto results = WatchResults("get_money");
    ASSERT_GE(results.size(), 3u);
    EXPECT_EQ(results[results.size() - 3], "video_ads_available:success");
    EXPECT_EQ(results[results.size() - 2], "video_ads_started:start");
    EXPECT_EQ(results.back(), "video_ads_watch:canceled");
}

TEST_F(RewardedAdsTest, AVideoThatCannotBeShownPaysNothingAndSaysSo) {
    SaveStore::SetFloat("Money", 40);
    ShowDay(6, 30);
    ASSERT_TRUE(VideoReady());
    Net()->failPresents = 1;
    ClickOn(kButton);
    StepFrames(3);
    EXPECT_FALSE(Net()->showing());
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 40);
    EXPECT_EQ(Shown("Canvas/AdNotice"), "The video could not be shown: no bonus.");
    // The next video is asked for at once, and the button takes it.
    EXPECT_TRUE(VideoReady());
}

TEST_F(RewardedAdsTest, WithoutANetworkTheButtonWaitsAndSaysWhyThenTakesTheVideoWhenOnline) {
    device->SetInternetReachable(false);
    ShowDay(6, 30);
    StepSeconds(3);
    ASSERT_TRUE(ButtonShown());
    EXPECT_FALSE(DoubleButton()->interactable());
    EXPECT_EQ(Shown("Canvas/AdNotice"), "No network: no videos right now.");
    // A press on a disabled button does nothing.
    ClickOn(kButton);
    StepFrames(3);
    EXPECT_FALSE(Net()->showing());
    device->SetInternetReachable(true);
    // The retry schedule brings a video within its longest wait.
    EXPECT_TRUE(StepUntil([&] { return DoubleButton()->interactable(); }, 70));
    EXPECT_EQ(Shown("Canvas/AdNotice"), "");
}

TEST_F(RewardedAdsTest, FailedLoadsAreRetriedAfterTwoToSixtyFourSecondsAndASuccessResets) {
    ShowDay(6, 30);
    RewardedAds* ads = Advertisment::Instance() ? Advertisment::Instance()->RewardedAd : nullptr;
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ads->IsReady(); }, 2));
    // Use up the ready video, then let the next eight loads fail.
    Net()->failFetches = 8;
    Net()->failPresents = 1;
    ClickOn(kButton);
    std::vector<double> delays, gaps;
    double last = -1;
    auto token = Net()->fetchFailed += [&](const std::string&, engine::AdFailure) {
        const double now = engine->time().unscaledTime;
        if (last >= 0) gaps.push_back(now - last);
        last = now;
    };
    int seen = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (ads->retryAttempt > seen) {
            seen = ads->retryAttempt;
            delays.push_back(ads->nextRetrySeconds);
        }
        return ads->IsReady();
    }, 400));
    Net()->fetchFailed -= token;
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
    // Between two failures: the wait, then the fetch's half second (to a frame).
    ASSERT_EQ(gaps.size(), 7u);
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], delays[i] + 0.5, 0.11) << i;
    EXPECT_EQ(ads->retryAttempt, 0);
}

TEST_F(RewardedAdsTest, TheFixedSumButtonPays75PerWatchedVideoAndWaitsForOne) {
    SaveStore::SetFloat("Money", 5);
    device->SetInternetReachable(false);
    ShowDay(6, 30);
    StepSeconds(1);
    auto* b = Get<engine::Button>("Canvas/Investments");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->interactable());
    device->SetInternetReachable(true);
    ASSERT_TRUE(StepUntil([&] { return b->interactable(); }, 70));
    ClickOn("Canvas/Investments");
    ASSERT_TRUE(StepUntil([&] { return Net()->showing(); }, 1));
    CloseVideo(true);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 80);
    // A second reward callback for the same video, and a closed second video: nothing more.
    Net()->rewarded.Invoke(RewardedAds::Unit(), "reward", 1);
    ASSERT_TRUE(StepUntil([&] { return b->interactable(); }, 3));
    ClickOn("Canvas/Investments");
    ASSERT_TRUE(StepUntil([&] { return Net()->showing(); }, 1));
    CloseVideo(false);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 80);
}

}  // namespace
