#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/persistence/enum_player_details.h"

// The daily-reward panel of the world map's side menu: a share on the social network and a
// rewarded advert once per backend day, invitations at any time, and a rating once. Each of the
// share, advert and rating groups is available (touchable, opaque) or used (half transparent).
// A group has at most one claim under way; a claim pays only when the daily rule holds for the
// stored time and the backend time fetched for it, and pays once.
class DailyRewardComponent : public engine::Component {
public:
    static constexpr float ScaleTime = 0.2f;
    static constexpr float UsedAlpha = 0.5f;
    static constexpr int ShareReward = 1000;
    static constexpr int WatchAdReward = 1000;
    static constexpr int InviteRewardPerFriend = 1000;
    static constexpr int RateReward = 5000;
    static constexpr const char* Cancelled = "Cancelled";
    static constexpr const char* ShareTitle = "Play Quillfire on Android";
    static constexpr const char* ShareDescription =
        "Let's lock and load, enjoy, and shoot your way to mission success with this awesome 2d platformer shooting game!";
    static constexpr const char* InviteMessage = "Let's Play Quillfire";
    static constexpr const char* InviteTitle = "Quillfire";

    // Paths below this entity.
    std::string facebookShareCanvasGroup = "DailyRewardGroup/Share";
    std::string dailyWatchAdCanvasGroup = "DailyRewardGroup/WatchAd";
    std::string rateGameCanvasGroup = "DailyRewardGroup/Rate";
    std::string dailyRewardGroup = "DailyRewardGroup";
    std::string facebookShareButton = "DailyRewardGroup/Share/Button";
    std::string facebookInviteButton = "DailyRewardGroup/Invite/Button";
    std::string dailyWatchAdButton = "DailyRewardGroup/WatchAd/Button";
    std::string rateGameButton = "DailyRewardGroup/Rate/Button";
    bool IsOpen = false;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    void Open();
    void Close();

    void OnClickFacebookShareButton();
    void OnClickFacebookInviteButton();
    void OnClickDailyWatchAdButton();
    void OnClickRateGameButton();

    void CheckDailyFacebookShare();
    void CheckDailyWatchAd();
    void CheckRateGame();

    // Whether the group at the path is available (tests and tools).
    bool IsGroupAvailable(const std::string& path) const;

    // The daily rule on a stored time: empty or unreadable (logged) counts as never taken.
    static bool IsDailyAvailable(std::string_view stored, std::chrono::sys_seconds now);
    // Friends an app request went to: the non-empty names of the comma-separated list.
    static int CountRecipients(std::string_view to);

private:
    void SetGroupAvailable(const std::string& path, bool available);
    void CheckDaily(EnumPlayerDetails key, const std::string& group);
    static void ShowReceived(int amount);

    bool _sharePending = false;
    bool _invitePending = false;
    bool _watchAdPending = false;
    bool _ratePending = false;
};
