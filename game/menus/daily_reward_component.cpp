/*
 * Turns the panel's buttons into gold claims. The checks at start set the groups from the stored
 * records, with the backend time where it is needed; a click raises that claim's pending flag,
 * asks the backend, social network or advert service, and pays in the callback. The share, advert
 * and rating handlers look at the stored record again before paying, since it may have changed
 * since the group was drawn. Callbacks can outlive the panel, so they reach it through a Ref,
 * while gold and messages go through static calls that do not need it.
 */
#include "game/menus/daily_reward_component.h"

#include <memory>
#include <stdexcept>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_group.h"
#include "game/app/button_binding.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/online/ads_manager.h"
#include "game/online/server_time_manager.h"
#include "game/online/social_network.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/player_data_time.h"
#include "game/stage/gold_manager.h"

namespace {
void ShowMessage(const std::string& text) { PopUpManager::ShowPopUpOk(nullptr, text, true); }

// Pays a claim through the managers (the panel may be gone by now) with its record in the
// same write.
void Pay(int amount, std::vector<std::pair<EnumPlayerDetails, std::string>> record) {
    // Set before the reward is added, so that the flag is already in place when the gold changes.
    GameManager::SetIsUpdateGoldWithAnimation(true);
    GoldManager::AddReward(amount, record);
}
}  // namespace

void DailyRewardComponent::read(engine::FieldReader& reader) {
    reader.field("facebookShareCanvasGroup", facebookShareCanvasGroup);
    reader.field("dailyWatchAdCanvasGroup", dailyWatchAdCanvasGroup);
    reader.field("rateGameCanvasGroup", rateGameCanvasGroup);
    reader.field("dailyRewardGroup", dailyRewardGroup);
    reader.field("facebookShareButton", facebookShareButton);
    reader.field("facebookInviteButton", facebookInviteButton);
    reader.field("dailyWatchAdButton", dailyWatchAdButton);
    reader.field("rateGameButton", rateGameButton);
}

void DailyRewardComponent::onCreate() {
    engine::Ref<DailyRewardComponent> self(this);
    // Ties a path to a member function. An empty path is skipped, so a scene can leave a button
    // out, and the Ref is resolved at the click in case the panel is gone.
    auto bind = [&](const std::string& path, void (DailyRewardComponent::*handler)()) {
        if (path.empty()) return;
        BindButtonClick(entity(), path, [self, handler] {
            if (DailyRewardComponent* panel = self.get()) (panel->*handler)();
        });
    };
    bind(facebookShareButton, &DailyRewardComponent::OnClickFacebookShareButton);
    bind(facebookInviteButton, &DailyRewardComponent::OnClickFacebookInviteButton);
    bind(dailyWatchAdButton, &DailyRewardComponent::OnClickDailyWatchAdButton);
    bind(rateGameButton, &DailyRewardComponent::OnClickRateGameButton);
}

// The answers may come later through callbacks; until then a group keeps the state it already has.
void DailyRewardComponent::onStart() {
    CheckDailyFacebookShare();
    CheckDailyWatchAd();
    CheckRateGame();
}

void DailyRewardComponent::Open() {
    // Set at once, before the tween has run and even if the group entity is missing, so it tells
    // what was asked for and not what is on screen.
    IsOpen = true;
    engine::Entity* group = FindWidgetEntity(entity(), dailyRewardGroup);
    if (!group) return;
    // Stops a running Close first; otherwise two tweens would drive the same scale towards 1 and 0
    // together.
    engine::Runtime::current().tweens().killAllOf(group);
    engine::Tweens::scale(group, {1.0f, 1.0f}, ScaleTime).setEase(engine::Ease::OutBack);
}

void DailyRewardComponent::Close() {
    IsOpen = false;
    engine::Entity* group = FindWidgetEntity(entity(), dailyRewardGroup);
    if (!group) return;
    engine::Runtime::current().tweens().killAllOf(group);
    // The group shrinks to nothing but stays active, so Open has only to scale it back up.
    engine::Tweens::scale(group, {0.0f, 0.0f}, ScaleTime).setEase(engine::Ease::InBack);
}

bool DailyRewardComponent::IsDailyAvailable(std::string_view stored, std::chrono::sys_seconds now) {
    try {
        return IsDailyRewardAvailable(stored, now);
    } catch (const std::invalid_argument&) {
        // A damaged record would otherwise block the reward for good, as it is replaced only by a
        // new claim. Only invalid_argument is handled; other exceptions pass to the caller.
        engine::Log::warning("Daily reward time is unreadable, taken as never: " + std::string(stored));
        return true;
    }
}

int DailyRewardComponent::CountRecipients(std::string_view to) {
    int count = 0;
    std::size_t start = 0;
    // The <= gives the piece after the last comma its turn, even an empty one, and the clamp to
    // size() ends that piece when no comma is left. "a, ,b" yields "a", " " and "b" and counts 2,
    // the blank being skipped; an empty list makes one pass and counts 0.
    while (start <= to.size()) {
        const std::size_t comma = std::min(to.find(',', start), to.size());
        const std::string_view name = to.substr(start, comma - start);
        if (name.find_first_not_of(" \t") != std::string_view::npos) ++count;
        start = comma + 1;
    }
    return count;
}

// The interactable flag set here is also what IsGroupAvailable reads back, so it and the alpha
// should change together. A path with no group is ignored.
void DailyRewardComponent::SetGroupAvailable(const std::string& path, bool available) {
    if (auto* group = FindWidget<engine::UIGroup>(entity(), path)) {
        group->interactable = available;
        group->alpha = available ? 1.0f : UsedAlpha;
    }
}

bool DailyRewardComponent::IsGroupAvailable(const std::string& path) const {
    auto* group = FindWidget<engine::UIGroup>(const_cast<DailyRewardComponent*>(this)->entity(), path);
    // A missing group counts as not available.
    return group && group->interactable;
}

void DailyRewardComponent::CheckDaily(EnumPlayerDetails key, const std::string& group) {
    const std::string stored = PlayerDataManager::GetValue(key);
    // With no record the reward was never taken, so the group opens without asking for the time.
    if (stored.empty()) {
        SetGroupAvailable(group, true);
        return;
    }
    engine::Ref<DailyRewardComponent> self(this);
    ServerTimeManager::GetCurrentTime(
        [self, stored, group](const GetTimeResult& time) {
            if (DailyRewardComponent* panel = self.get()) panel->SetGroupAvailable(group, IsDailyAvailable(stored, time.Time));
        },
        [self, group](const BackendError&) {
            // Without a backend time the daily rule cannot be judged, so the group is closed.
            if (DailyRewardComponent* panel = self.get()) panel->SetGroupAvailable(group, false);
        });
}

void DailyRewardComponent::CheckDailyFacebookShare() {
    // Before the network is initialized the group is left as it is; the check has to be called
    // again afterwards to set it.
    if (!SocialNetworkManager::Get().IsInitialized()) return;
    CheckDaily(EnumPlayerDetails::DailyFacebookShareTime, facebookShareCanvasGroup);
}

void DailyRewardComponent::CheckDailyWatchAd() {
    // With no advert to show the group is closed whatever the stored time says.
    if (!AdsManager::IsRewardedVideoAdsAvailable()) {
        SetGroupAvailable(dailyWatchAdCanvasGroup, false);
        return;
    }
    CheckDaily(EnumPlayerDetails::DailyWatchAdTime, dailyWatchAdCanvasGroup);
}

void DailyRewardComponent::CheckRateGame() {
    if (PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame)) {
        SetGroupAvailable(rateGameCanvasGroup, false);
        return;
    }
    engine::Ref<DailyRewardComponent> self(this);
    // The time itself is not used: an answer shows that the backend can be reached, which the
    // claim needs too. The flag is read again in the callback because a rating may have been paid
    // while the request was under way.
    ServerTimeManager::GetCurrentTime(
        [self](const GetTimeResult&) {
            if (DailyRewardComponent* panel = self.get()) {
                panel->SetGroupAvailable(panel->rateGameCanvasGroup, !PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame));
            }
        },
        [self](const BackendError&) {
            if (DailyRewardComponent* panel = self.get()) panel->SetGroupAvailable(panel->rateGameCanvasGroup, false);
        });
}

void DailyRewardComponent::ShowReceived(int amount) {
    ShowMessage("Successfully Received " + std::to_string(amount) + " Gold");
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
}

void DailyRewardComponent::OnClickFacebookShareButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // The flag goes up before the first request and comes down in done, so further clicks in
    // between only play the sound.
    if (_sharePending) return;
    _sharePending = true;
    LoadingManager::ShowLoadingPop();
    engine::Ref<DailyRewardComponent> self(this);
    // Each outcome ends here, so the flag is always lowered. Passing true also closes the group,
    // both after a payment and when the day's share turns out to be taken already; false leaves it
    // open for another try.
    auto done = [self](bool used) {
        if (DailyRewardComponent* panel = self.get()) {
            panel->_sharePending = false;
            if (used) panel->SetGroupAvailable(panel->facebookShareCanvasGroup, false);
        }
    };
    ServerTimeManager::GetCurrentTime(
        [done](const GetTimeResult& time) {
            // Judged on the record as it stands now and the time just fetched, not on how the
            // group looks.
            if (!IsDailyAvailable(PlayerDataManager::GetValue(EnumPlayerDetails::DailyFacebookShareTime), time.Time)) {
                LoadingManager::ClearLoading();
                done(true);
                return;
            }
            const std::string link = std::string(ConstantsManager::StoreAddress) + "?id=" + engine::ApplicationInfo::identifier();
            // Fixed before the share begins, so the record holds the time the rule was checked
            // against, however long the player takes to share.
            const std::string claimed = FormatPlayerDataTime(time.Time);
            SocialNetworkManager::Get().ShareLink(link, [done, claimed](bool shared, std::string error) {
                LoadingManager::ClearLoading();
                if (!shared) {
                    // A share that failed without an error text is reported as cancelled.
                    ShowMessage(error.empty() ? Cancelled : error);
                    done(false);
                    return;
                }
                // Paid before done runs and without touching the panel, so closing the scene
                // during the share does not lose the gold.
                Pay(ShareReward, {{EnumPlayerDetails::DailyFacebookShareTime, claimed}});
                ShowReceived(ShareReward);
                done(true);
            });
        },
        [done](const BackendError& error) {
            LoadingManager::ClearLoading();
            ShowMessage(error.ErrorMessage);
            done(false);
        });
}

void DailyRewardComponent::OnClickFacebookInviteButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (_invitePending) return;
    _invitePending = true;
    LoadingManager::ShowLoadingPop();
    engine::Ref<DailyRewardComponent> self(this);
    SocialNetworkManager::Get().AppRequest(InviteMessage, [self](SocialAppRequestResult result) {
        LoadingManager::ClearLoading();
        // Lowered before the result is looked at, so the early returns below all leave the button
        // usable.
        if (DailyRewardComponent* panel = self.get()) panel->_invitePending = false;
        if (result.Cancelled) {
            ShowMessage(Cancelled);
            return;
        }
        if (!result.Error.empty()) {
            ShowMessage(result.Error);
            return;
        }
        // No recipient list, or one with only blank names, ends the request without gold or a
        // message.
        if (!result.To) return;
        const int friends = CountRecipients(*result.To);
        if (friends == 0) return;
        // Three names pay 3 * 1000 = 3000 gold. The record passed to Pay is empty because
        // invitations have no daily limit to remember.
        const int reward = friends * InviteRewardPerFriend;
        Pay(reward, {});
        ShowReceived(reward);
    });
}

void DailyRewardComponent::OnClickDailyWatchAdButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (_watchAdPending) return;
    _watchAdPending = true;
    LoadingManager::ShowLoadingPop();
    engine::Ref<DailyRewardComponent> self(this);
    // Works as in the share claim: lowers the flag on each outcome and closes the group only when
    // the day's advert is used.
    auto done = [self](bool used) {
        if (DailyRewardComponent* panel = self.get()) {
            panel->_watchAdPending = false;
            if (used) panel->SetGroupAvailable(panel->dailyWatchAdCanvasGroup, false);
        }
    };
    ServerTimeManager::GetCurrentTime(
        [done](const GetTimeResult& time) {
            if (!IsDailyAvailable(PlayerDataManager::GetValue(EnumPlayerDetails::DailyWatchAdTime), time.Time)) {
                LoadingManager::ClearLoading();
                done(true);
                return;
            }
            // The time of the check, not of the advert's end, is what gets stored.
            const std::string claimed = FormatPlayerDataTime(time.Time);
            // One credit per advert, however often it reports the end.
            auto answered = std::make_shared<bool>(false);
            AdsManager::ShowRewardedVideoAd([done, claimed, answered](bool finished, const std::string& error) {
                // The flag is held by shared_ptr so that copies of the callback see the same
                // value. A repeated report leaves before ClearLoading too, and so cannot take down
                // a loading popup opened later by something else.
                if (*answered) return;
                *answered = true;
                LoadingManager::ClearLoading();
                if (!finished) {
                    ShowMessage(error);
                    done(false);
                    return;
                }
                Pay(WatchAdReward, {{EnumPlayerDetails::DailyWatchAdTime, claimed}});
                ShowReceived(WatchAdReward);
                done(true);
            });
        },
        [done](const BackendError& error) {
            LoadingManager::ClearLoading();
            ShowMessage(error.ErrorMessage);
            done(false);
        });
}

void DailyRewardComponent::OnClickRateGameButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // Stops both a second click while the time is being fetched and a click after the rating has
    // been paid.
    if (_ratePending || PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame)) return;
    _ratePending = true;
    engine::Ref<DailyRewardComponent> self(this);
    ServerTimeManager::GetCurrentTime(
        [self](const GetTimeResult&) {
            // Lowered first, so that the return below does not leave the button blocked.
            if (DailyRewardComponent* panel = self.get()) panel->_ratePending = false;
            // Read again because the rating may have been recorded between the click and this
            // answer.
            if (PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame)) return;
            engine::ApplicationInfo::openUrl(std::string(ConstantsManager::StoreAddress) + "?id=" +
                                             engine::ApplicationInfo::identifier());
            // Follows straight on opening the store page; no result of the rating is awaited. The
            // record is a flag and not a time, so a new day does not reopen this claim.
            Pay(RateReward, {{EnumPlayerDetails::HasRateGame, "True"}});
            ShowReceived(RateReward);
            if (DailyRewardComponent* panel = self.get()) panel->SetGroupAvailable(panel->rateGameCanvasGroup, false);
        },
        [self](const BackendError& error) {
            // Nothing is paid or recorded on failure and the group keeps its state, so the player
            // can try again.
            if (DailyRewardComponent* panel = self.get()) panel->_ratePending = false;
            ShowMessage(error.ErrorMessage);
        });
}
